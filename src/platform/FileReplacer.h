#pragma once
// Replacing a whole file without a window in which neither the old nor the new one exists:
// the new bytes go to a new file beside the target, reach the disk, and the new file is
// renamed over the target. Tests hand in a replacer that fails at a chosen step.
#include <QByteArray>
#include <QString>

class FileReplacer {
public:
    virtual ~FileReplacer() = default;

    // Creates newPath (it must not exist yet) with the bytes and flushes it to the disk.
    virtual bool WriteNewFile(const QString& newPath, const QByteArray& bytes);
    // Renames newPath over target in one step; the target keeps its permissions.
    virtual bool RenameOver(const QString& newPath, const QString& target);

    static FileReplacer& Default();
};
