#pragma once
// The print-parts dialog as its callers use it, and the factory that makes it. The dialog
// lives in a library above the program state; callers reach it only through these two.
#include "tvNoteExport.h"

#include <memory>
#include <vector>

class MLanguage;
class MVARS;
class QWidget;

class tvPrintFormView {
public:
    virtual ~tvPrintFormView() = default;
    // Runs the dialog modally; true only when it closed through OK.
    virtual bool Execute() = 0;
    // The parts in the dialog's order as it closed; empty before that.
    virtual std::vector<mPrintPart> Parts() const = 0;
};

class tvPrintFormFactory {
public:
    virtual ~tvPrintFormFactory() = default;
    // Owned by `owner` and centred on it; centred on the screen without one.
    virtual std::unique_ptr<tvPrintFormView> CreatePrintForm(QWidget* owner, MVARS* vars, MLanguage* language) = 0;
};

// Set by whoever puts the program together; null while no dialog library is there.
extern tvPrintFormFactory* PrintFormFactory;
