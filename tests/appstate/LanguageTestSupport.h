#pragma once
// A state object as the application core leaves it, linked both ways with a language object
// that holds the built-in texts; its Lang folder is in the test's temporary folder.
#include "MvarsTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vars = Env.MakeVars();
        ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(Vars->LangFolder)));
        Language.Vars = Vars.get();
        Language.LoadBuiltIn();
    }
    void WriteLanguageFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(QString::fromUtf8(Vars->LangFolder) + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    MvarsTest::Environment Env;
    MLanguage& Language = Env.Language;
    std::unique_ptr<MVARS> Vars;
};
