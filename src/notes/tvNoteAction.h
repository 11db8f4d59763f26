#pragma once
// One thing a note does when it shows: start a program with parameters, or open an address.
#include "tvStructs.h"

#include <QString>
#include <cstdint>

class Launcher;
class TStream;

class tvNoteAction {
public:
    enum ActionType : int32_t { TypeProgram = 0, TypeAddress = 2 };

    tvNoteAction() = default;
    tvNoteAction(const tvNoteAction& other) { Assign(&other); }
    tvNoteAction& operator=(const tvNoteAction& other) { Assign(&other); return *this; }

    tvNoteAction* Assign(const tvNoteAction* other);
    bool IsDifferent(const tvNoteAction* other) const;
    // int32 type, target, parameters (int32 count and UTF-16 units each), blob record.
    // The byte count; -2 short transfer or failed blob; -3 (read) a text length outside
    // 0..100,000,000; -1 a raised error.
    int64_t WriteToStream(TStream& stream) const;
    int64_t ReadFromStream(TStream& stream);
    // Type 0 starts Target with Parameters split into words, type 2 opens Target as an
    // address, any other type does nothing. What the launcher answers is not looked at.
    int32_t Execute(Launcher& launcher) const;

    int32_t Type = TypeProgram;
    QString Target;
    QString Parameters;
    tvExtInfo ExtInfo;
};
