#pragma once
#include "store/datafolder.h"
#include "support/tempdatadir.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// A data folder of its own for each test ("Plumora3" in a temporary folder),
// made as the program makes it, with its encryption key read. For tests
// linked with the store library.
class DataFolderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataFolder::setOverride(m_tmp.path() + QStringLiteral("/Plumora3"));
        ASSERT_TRUE(DataFolder::ensure());
        m_key = DataFolder::encryptionKey();
        ASSERT_FALSE(m_key.isEmpty());
    }
    void TearDown() override { DataFolder::setOverride(QString()); }

    TempDataDir m_tmp;
    QByteArray m_key;
};
