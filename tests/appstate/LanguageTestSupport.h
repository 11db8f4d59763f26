#pragma once
// A state object whose Lang folder is a temporary folder of its own, linked both ways with a
// language object that holds the built-in texts.
#include "MLanguage.h"
#include "MVARS.h"
#include "SystemFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vars = std::make_unique<MVARS>();
        Vars->LangFolder = (Dir.path() + "/Lang/").toUtf8();
        ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(Vars->LangFolder)));
        Language.Vars = Vars.get();
        Vars->Language = &Language;
        Language.LoadBuiltIn();
    }
    void WriteLanguageFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(QString::fromUtf8(Vars->LangFolder) + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir Dir;
    RedirectedSystemFolders Folders{Dir.path()};
    ScopedSystemFolders Scope{&Folders};
    std::unique_ptr<MVARS> Vars;
    MLanguage Language;
};
