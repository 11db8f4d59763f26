#include "tvNoteAction.h"

#include "FakeLauncher.h"
#include "LittleEndian.h"
#include "StreamCuts.h"
#include "TStream.h"

#include <gtest/gtest.h>

namespace {

tvNoteAction Program(const QString& target, const QString& parameters)
{
    tvNoteAction action;
    action.Type = tvNoteAction::TypeProgram;
    action.Target = target;
    action.Parameters = parameters;
    return action;
}

TEST(tvNoteAction, ProgramParametersAreSplitIntoArgumentsWithoutAShell)
{
    struct Case {
        QString Parameters;
        QStringList Arguments;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("  -a   \"two words\"  last "), {QStringLiteral("-a"), QStringLiteral("two words"), QStringLiteral("last")}},
        {QStringLiteral("\"C:\\Program Files\\x.txt\" --flag"), {QStringLiteral("C:\\Program Files\\x.txt"), QStringLiteral("--flag")}},
        // Quote removal as a shell does it: adjacent quoted parts join into one word.
        {QStringLiteral("say \"\"\"quoted\"\"\""), {QStringLiteral("say"), QStringLiteral("quoted")}},
        {QStringLiteral("--name='John Smith' 'it''s'"), {QStringLiteral("--name=John Smith"), QStringLiteral("its")}},
        {QStringLiteral("'a \"b\" \\c'"), {QStringLiteral("a \"b\" \\c")}},
        {QStringLiteral("two\\ words back\\\\slash \\'q"), {QStringLiteral("two words"), QStringLiteral("back\\slash"), QStringLiteral("'q")}},
        {QStringLiteral("\"say \\\"hi\\\" \\$HOME \\n\""), {QStringLiteral("say \"hi\" $HOME \\n")}},
        {QStringLiteral("\"\" '' x"), {QString(), QString(), QStringLiteral("x")}},
        {QStringLiteral("a\tb\nc \\\nd"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("open 'quote to the end"), {QStringLiteral("open"), QStringLiteral("quote to the end")}},
        // Shell syntax reaches the program as plain words.
        {QStringLiteral("$(id); rm -rf ~ | tee `x`"),
         {QStringLiteral("$(id);"), QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("~"), QStringLiteral("|"),
          QStringLiteral("tee"), QStringLiteral("`x`")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Parameters.toStdString());
        FakeLauncher launcher;
        EXPECT_EQ(Program(QStringLiteral("/opt/my tools/run me"), c.Parameters).Execute(launcher), 0);
        ASSERT_EQ(launcher.Calls.size(), 1u);
        // The program path is taken whole, spaces and all.
        EXPECT_EQ(launcher.Calls[0].Program, QStringLiteral("/opt/my tools/run me"));
        EXPECT_EQ(launcher.Calls[0].Arguments, c.Arguments);
        EXPECT_TRUE(launcher.Calls[0].Url.isEmpty());
    }
}

TEST(tvNoteAction, AddressIsOpenedAsAnAddress)
{
    struct Case {
        QString Target;
        QUrl Url;
    };
    const Case cases[] = {
        {QStringLiteral("https://example.org/a b?q=1&r=2"), QUrl(QStringLiteral("https://example.org/a b?q=1&r=2"))},
        {QStringLiteral("www.example.org"), QUrl(QStringLiteral("http://www.example.org"))},
        {QStringLiteral("mailto:someone@example.org"), QUrl(QStringLiteral("mailto:someone@example.org"))},
        {QStringLiteral("/home/user/notes.txt"), QUrl::fromLocalFile(QStringLiteral("/home/user/notes.txt"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target.toStdString());
        tvNoteAction action;
        action.Type = tvNoteAction::TypeAddress;
        action.Target = c.Target;
        action.Parameters = QStringLiteral("ignored");
        FakeLauncher launcher;
        EXPECT_EQ(action.Execute(launcher), 0);
        ASSERT_EQ(launcher.Calls.size(), 1u);
        EXPECT_TRUE(launcher.Calls[0].Program.isEmpty());
        EXPECT_EQ(launcher.Calls[0].Url, c.Url);
    }
}

TEST(tvNoteAction, OtherTypesDoNothing)
{
    for (int32_t type : {1, 3, -1, 100}) {
        tvNoteAction action = Program(QStringLiteral("/bin/true"), QString());
        action.Type = type;
        FakeLauncher launcher;
        EXPECT_EQ(action.Execute(launcher), 0);
        EXPECT_TRUE(launcher.Calls.empty()) << type;
    }
}

TEST(tvNoteAction, StreamRoundTripAndLayout)
{
    tvNoteAction action = Program(QStringLiteral("ab"), QStringLiteral("c"));
    action.Type = 3; // kept and compared like any other type
    action.ExtInfo.SetSize(2);
    action.ExtInfo.Data[0] = 7;
    action.ExtInfo.Data[1] = 8;
    TMemoryStream out;
    ASSERT_EQ(action.WriteToStream(out), 4 + 8 + 6 + 6);
    EXPECT_EQ(out.Bytes().toHex(), QByteArray("03000000" "02000000" "61006200" "01000000" "6300" "02000000" "0708"));

    tvNoteAction back;
    TMemoryStream in(out.Bytes());
    EXPECT_EQ(back.ReadFromStream(in), 24);
    EXPECT_FALSE(back.IsDifferent(&action));
    back.Parameters = QStringLiteral("C");
    EXPECT_TRUE(back.IsDifferent(&action));
}

TEST(tvNoteAction, ShortTransfersAndBadLengths)
{
    const tvNoteAction action = Program(QStringLiteral("prog"), QStringLiteral("-x"));
    TMemoryStream out;
    ASSERT_GT(action.WriteToStream(out), 0);
    const QByteArray bytes = out.Bytes();
    ExpectEveryCutIsMinusTwo(action, bytes);
    for (int offset : {4, 4 + 4 + 8}) { // target, parameters
        for (int32_t length : {-1, 100000001}) {
            QByteArray damaged = bytes.left(offset + 4);
            LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(damaged.data()) + offset, length);
            TMemoryStream in(damaged);
            tvNoteAction back;
            EXPECT_EQ(back.ReadFromStream(in), -3) << offset << " " << length;
        }
    }
}

}
