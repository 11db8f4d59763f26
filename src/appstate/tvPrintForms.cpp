#include "tvPrintForms.h"

tvPrintFormFactory* PrintFormFactory = nullptr;
