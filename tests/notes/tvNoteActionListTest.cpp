#include "tvNoteActionList.h"

#include "FakeLauncher.h"
#include "LittleEndian.h"
#include "StreamCuts.h"
#include "TStream.h"

#include <gtest/gtest.h>

namespace {

tvNoteActionList ThreeActions()
{
    tvNoteActionList list;
    tvNoteAction a;
    a.Type = tvNoteAction::TypeProgram;
    a.Target = QStringLiteral("/usr/bin/first");
    a.Parameters = QStringLiteral("\"a b\" c");
    list.Add(a);
    tvNoteAction b;
    b.Type = 1;
    b.Target = QStringLiteral("/usr/bin/never");
    list.Add(b);
    tvNoteAction c;
    c.Type = tvNoteAction::TypeAddress;
    c.Target = QStringLiteral("https://example.org/");
    list.Add(c);
    return list;
}

QByteArray Stream(const tvNoteActionList& list)
{
    TMemoryStream out;
    EXPECT_GT(list.WriteToStream(out), 0);
    return out.Bytes();
}

TEST(tvNoteActionList, ExecuteAllRunsInListOrder)
{
    FakeLauncher launcher;
    EXPECT_EQ(ThreeActions().ExecuteAll(launcher), 0);
    ASSERT_EQ(launcher.Calls.size(), 2u); // the type-1 action does nothing
    EXPECT_EQ(launcher.Calls[0].Program, QStringLiteral("/usr/bin/first"));
    EXPECT_EQ(launcher.Calls[0].Arguments, (QStringList{QStringLiteral("a b"), QStringLiteral("c")}));
    EXPECT_EQ(launcher.Calls[1].Url, QUrl(QStringLiteral("https://example.org/")));
}

TEST(tvNoteActionList, StreamRoundTripKeepsOrder)
{
    const tvNoteActionList list = ThreeActions();
    const QByteArray bytes = Stream(list);
    tvNoteActionList back;
    TMemoryStream in(bytes);
    EXPECT_EQ(back.ReadFromStream(in), bytes.size());
    EXPECT_FALSE(back.IsDifferent(&list));
    std::swap(back.Items[0], back.Items[2]);
    EXPECT_TRUE(back.IsDifferent(&list));
    back.Items.pop_back();
    EXPECT_TRUE(back.IsDifferent(&list));
}

TEST(tvNoteActionList, CountZeroEmptiesTheTarget)
{
    tvNoteActionList back = ThreeActions();
    TMemoryStream in(QByteArray(4, '\0'));
    EXPECT_EQ(back.ReadFromStream(in), 4);
    EXPECT_EQ(back.Count(), 0);
}

TEST(tvNoteActionList, BadCountLeavesTheListAndAFailedActionIsDropped)
{
    for (int32_t count : {-1, 100000001}) {
        QByteArray bytes(4, '\0');
        LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(bytes.data()), count);
        tvNoteActionList back = ThreeActions();
        TMemoryStream in(bytes);
        EXPECT_EQ(back.ReadFromStream(in), -3);
        EXPECT_EQ(back.Count(), 3); // refused before the list was touched
    }
    // Cut inside the third action: the first two stay, the third is dropped.
    const QByteArray bytes = Stream(ThreeActions());
    tvNoteActionList back;
    TMemoryStream in(bytes.left(bytes.size() - 2));
    EXPECT_EQ(back.ReadFromStream(in), -2);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items[1]->Target, QStringLiteral("/usr/bin/never"));
}

TEST(tvNoteActionList, EveryShortTransferIsMinusTwo)
{
    const tvNoteActionList list = ThreeActions();
    ExpectEveryCutIsMinusTwo(list, Stream(list));
}

TEST(tvNoteActionList, AssignIsDeepAndIgnoresItself)
{
    const tvNoteActionList list = ThreeActions();
    tvNoteActionList copy;
    copy.Assign(&list);
    EXPECT_FALSE(copy.IsDifferent(&list));
    copy.Items[0]->Target = QStringLiteral("other");
    EXPECT_EQ(list.Items[0]->Target, QStringLiteral("/usr/bin/first"));
    copy.Assign(&copy);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_FALSE(copy.IsDifferent(&copy));
}

}
