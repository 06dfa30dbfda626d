// Parses template snippets held in the tests.
#pragma once

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Geometry.h"

// Rectangles and points in test messages.
inline void PrintTo(const CRect& rc, std::ostream* os) {
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}
inline void PrintTo(const CPoint& pt, std::ostream* os) { *os << "(" << pt.x << ", " << pt.y << ")"; }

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

// The first element below root (root included) whose name attribute is name.
inline TiXmlElement* FindElementNamed(TiXmlElement* root, const char* name) {
    if (!root) return nullptr;
    const char* own = root->Attribute("name");
    if (own && std::string(own) == name) return root;
    for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (TiXmlElement* found = FindElementNamed(child, name)) return found;
    }
    return nullptr;
}
