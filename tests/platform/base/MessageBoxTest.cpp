/*
 * Checks message boxes with a recorder installed and without one. While it lives, a recorder keeps
 * the text, type and help id of each box and answers with the default button, a fixed answer or a
 * callback's result. Recorders nest: a destroyed one hands back to the one before it. With none
 * installed, the box goes to standard error and gets its default answer.
 */
#include "platform/base/MessageBox.h"

#include <gtest/gtest.h>

#include "tests/support/MessageBoxRecorder.h"

namespace {

// "数据文件 [%s] 不存在！" filled in, in GBK.
const char kMissingFileGbk[] = "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [a.xml] \xB2\xBB\xB4\xE6\xD4\xDA\xA3\xA1";
const char kMissingFileUtf8[] =
    "\xE6\x95\xB0\xE6\x8D\xAE\xE6\x96\x87\xE4\xBB\xB6 [a.xml] \xE4\xB8\x8D\xE5\xAD\x98\xE5\x9C\xA8\xEF\xBC\x81";

TEST(MessageBoxTest, RecorderKeepsTheGbkBytesTypeAndHelpId) {
    MessageBoxRecorder recorder;
    EXPECT_EQ(IDOK, AfxMessageBox(kMissingFileGbk, MB_OK | MB_ICONERROR));
    EXPECT_EQ(IDOK, AfxMessageBox("second", MB_ICONWARNING, 42));
    ASSERT_EQ(2u, recorder.Count());
    EXPECT_EQ(kMissingFileGbk, recorder.Boxes()[0].text);
    // MB_OK is 0, so the icon flag is all that remains of the combined type.
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), recorder.Boxes()[0].type);
    EXPECT_EQ(0u, recorder.Boxes()[0].helpId);
    EXPECT_EQ("second", recorder.Last().text);
    EXPECT_EQ(42u, recorder.Last().helpId);
    AfxMessageBox(nullptr);
    EXPECT_EQ("", recorder.Last().text);
}

TEST(MessageBoxTest, RecorderAnswersAsTold) {
    MessageBoxRecorder recorder;
    EXPECT_EQ(IDYES, AfxMessageBox("q", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(IDNO, AfxMessageBox("q", MB_YESNO | MB_DEFBUTTON2));
    recorder.AnswerWith(IDCANCEL);
    EXPECT_EQ(IDCANCEL, AfxMessageBox("q", MB_OKCANCEL));
    // The callback takes precedence over the fixed IDCANCEL set above.
    recorder.OnShow([](const MessageBoxRecorder::Box& box) { return box.text == "yes" ? IDYES : IDNO; });
    EXPECT_EQ(IDYES, AfxMessageBox("yes", MB_YESNO));
    EXPECT_EQ(IDNO, AfxMessageBox("other", MB_YESNO));
    recorder.Clear();
    EXPECT_EQ(0u, recorder.Count());
}

// The default button flag is a position within the set: in abort, retry, ignore the third button
// is ignore.
TEST(MessageBoxTest, DefaultAnswerIsTheDefaultButtonOfTheSet) {
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK},  // no second button
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases) EXPECT_EQ(c.answer, GetDefaultMessageBoxAnswer(c.type)) << c.type;
}

TEST(MessageBoxTest, BoxesOpenedWhileAnotherIsOpenAreRecordedAfterIt) {
    MessageBoxRecorder recorder;
    int depth = 0;
    int deepest = 0;
    recorder.OnShow([&](const MessageBoxRecorder::Box& box) {
        ++depth;
        deepest = std::max(deepest, depth);
        int answer = IDOK;
        // The inner box re-enters this same callback with another text and takes the other branch,
        // which ends the recursion at depth 2.
        if (box.text == "outer") {
            // As a message loop running meanwhile might: open another box.
            EXPECT_EQ(IDCANCEL, AfxMessageBox("inner", MB_OKCANCEL));
        } else {
            answer = IDCANCEL;
        }
        --depth;
        return answer;
    });
    EXPECT_EQ(IDOK, AfxMessageBox("outer"));
    EXPECT_EQ(2, deepest);
    // A box has to be stored before its callback runs; stored afterwards, "inner" would come
    // first.
    ASSERT_EQ(2u, recorder.Count());
    EXPECT_EQ("outer", recorder.Boxes()[0].text);
    EXPECT_EQ("inner", recorder.Boxes()[1].text);
}

TEST(MessageBoxTest, HandlerMayBeReplacedWhileItsBoxIsOpen) {
    MessageBoxRecorder outer;
    // The inner recorder is destroyed before this callback returns, so the outer one must be back
    // in place while its own call is still running.
    outer.OnShow([](const MessageBoxRecorder::Box&) {
        MessageBoxRecorder inner;  // installs, records, and puts the outer one back
        inner.AnswerWith(IDNO);
        EXPECT_EQ(IDNO, AfxMessageBox("nested", MB_YESNO));
        EXPECT_EQ(1u, inner.Count());
        return IDRETRY;
    });
    EXPECT_EQ(IDRETRY, AfxMessageBox("first", MB_RETRYCANCEL));
    EXPECT_EQ(IDRETRY, AfxMessageBox("second", MB_RETRYCANCEL));
    // "nested" went to the inner recorder, so the outer one holds just "first" and "second".
    ASSERT_EQ(2u, outer.Count());
    EXPECT_EQ("second", outer.Last().text);
}

TEST(MessageBoxTest, HeadlessBoxWritesUtf8ToStandardErrorAndAnswersOk) {
    {
        // Its destructor must bring back the state without a recorder, or the boxes below would
        // not reach standard error.
        MessageBoxRecorder recorder;  // installed and gone again
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(IDOK, AfxMessageBox(kMissingFileGbk, MB_OK | MB_ICONERROR));
    EXPECT_EQ(IDNO, AfxMessageBox("Save?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    AfxMessageBox("Note", MB_ICONINFORMATION);
    AfxMessageBox("Careful", MB_ICONWARNING);
    const std::string output = testing::internal::GetCapturedStderr();
    // The text went in as GBK and comes out as UTF-8, one line per box, with the icon flag giving
    // the word after the comma.
    EXPECT_EQ(std::string("[message box, error] ") + kMissingFileUtf8 +
                  "\n[message box, question] Save?\n[message box, information] Note\n"
                  "[message box, warning] Careful\n",
              output);
}

}  // namespace
