#include "tvNoteAction.h"

#include "Launcher.h"
#include "TStream.h"
#include "tvNoteStreamText.h"

tvNoteAction* tvNoteAction::Assign(const tvNoteAction* other)
{
    if (other == this || !other) return this;
    Type = other->Type;
    Target = other->Target;
    Parameters = other->Parameters;
    ExtInfo.Assign(&other->ExtInfo);
    return this;
}

bool tvNoteAction::IsDifferent(const tvNoteAction* other) const
{
    if (other == this) return false;
    if (!other) return true;
    return Type != other->Type || Target != other->Target || Parameters != other->Parameters
        || ExtInfo.IsDifferent(&other->ExtInfo);
}

int64_t tvNoteAction::WriteToStream(TStream& stream) const
{
    try {
        if (!stream.WriteInt32(Type)) return -2;
        const int64_t target = tvNoteStreamText::WriteWide(stream, Target);
        if (target < 0) return -2;
        const int64_t parameters = tvNoteStreamText::WriteWide(stream, Parameters);
        if (parameters < 0) return -2;
        const int32_t blob = ExtInfo.WriteToStream(stream);
        if (blob <= 0) return -2;
        return 4 + target + parameters + blob;
    } catch (...) {
        return -1;
    }
}

int64_t tvNoteAction::ReadFromStream(TStream& stream)
{
    try {
        if (!stream.ReadInt32(Type)) return -2;
        const int64_t target = tvNoteStreamText::ReadWide(stream, Target);
        if (target < 0) return target;
        const int64_t parameters = tvNoteStreamText::ReadWide(stream, Parameters);
        if (parameters < 0) return parameters;
        const int32_t blob = ExtInfo.ReadFromStream(stream);
        if (blob <= 0) return -2;
        return 4 + target + parameters + blob;
    } catch (...) {
        return -1;
    }
}

int32_t tvNoteAction::Execute(Launcher& launcher) const
{
    switch (Type) {
    case TypeProgram: launcher.StartProgram(Target, Parameters); break;
    case TypeAddress: launcher.OpenAddress(Target); break;
    default: break;
    }
    return 0;
}
