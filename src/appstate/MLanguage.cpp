#include "MLanguage.h"

#include "tvIniFile.h"

MLanguage::MLanguage() = default;
MLanguage::~MLanguage() = default;
