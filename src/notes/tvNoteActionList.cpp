#include "tvNoteActionList.h"

#include "TStream.h"
#include "tvStructs.h"

void tvNoteActionList::Clear()
{
    Items.clear();
}

tvNoteActionList* tvNoteActionList::Assign(const tvNoteActionList* other)
{
    if (other == this || !other) return this;
    Clear();
    Items.reserve(other->Items.size());
    for (const auto& action : other->Items) Items.push_back(std::make_unique<tvNoteAction>(*action));
    return this;
}

bool tvNoteActionList::IsDifferent(const tvNoteActionList* other) const
{
    if (other == this) return false;
    if (!other || Items.size() != other->Items.size()) return true;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->IsDifferent(other->Items[i].get())) return true;
    return false;
}

int64_t tvNoteActionList::WriteToStream(TStream& stream) const
{
    try {
        if (!stream.WriteInt32(int32_t(Items.size()))) return -2;
        int64_t total = 4;
        for (const auto& action : Items) {
            const int64_t n = action->WriteToStream(stream);
            if (n <= 0) return -2;
            total += n;
        }
        return total;
    } catch (...) {
        return -1;
    }
}

int64_t tvNoteActionList::ReadFromStream(TStream& stream)
{
    try {
        int32_t count = 0;
        if (!stream.ReadInt32(count)) return -2;
        if (!tvStructs::LengthInRange(count)) return -3;
        Clear();
        int64_t total = 4;
        for (int32_t i = 0; i < count; ++i) {
            auto action = std::make_unique<tvNoteAction>();
            const int64_t n = action->ReadFromStream(stream);
            if (n <= 0) return -2;
            total += n;
            Items.push_back(std::move(action));
        }
        return total;
    } catch (...) {
        return -1;
    }
}

int32_t tvNoteActionList::ExecuteAll(Launcher& launcher) const
{
    for (const auto& action : Items) action->Execute(launcher);
    return 0;
}

tvNoteAction* tvNoteActionList::Add(const tvNoteAction& action)
{
    Items.push_back(std::make_unique<tvNoteAction>(action));
    return Items.back().get();
}
