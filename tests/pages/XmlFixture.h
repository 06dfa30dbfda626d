// Parses template snippets held in the tests.
#pragma once

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class XmlFixture {
public:
    // The document's first element; the document lives as long as the fixture.
    TiXmlElement* Parse(const std::string& xml) {
        auto doc = std::make_unique<TiXmlDocument>();
        doc->Parse(xml.c_str());
        EXPECT_FALSE(doc->Error()) << doc->ErrorDesc() << " in " << xml;
        TiXmlElement* root = doc->FirstChildElement();
        m_docs.push_back(std::move(doc));
        return root;
    }

private:
    std::vector<std::unique_ptr<TiXmlDocument>> m_docs;
};

// The text of an attribute, or "(absent)".
inline std::string AttributeText(const TiXmlElement* element, const char* name) {
    const char* text = element->Attribute(name);
    return text ? text : "(absent)";
}
