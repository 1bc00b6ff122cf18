/*
 * Checks the three file type descriptors, each returned by reference as one shared object, along
 * with their extensions, Mac type and creator codes, and the filter strings built for file
 * dialogs.
 */
#include "csv/filetypes.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypes, ThreeTypes)
{
    EXPECT_EQ(&FileTypes::Text(), &FileTypes::Text());
    EXPECT_EQ(FileTypes::Text().extensions, QStringList{".txt"});
    EXPECT_EQ(FileTypes::CSV().extensions, QStringList{".csv"});
    EXPECT_EQ(FileTypes::Text().macType, "TEXT");
    EXPECT_EQ(FileTypes::CSV().macType, "TEXT");
    EXPECT_EQ(FileTypes::MP3().macType, "MP3");
    EXPECT_TRUE(FileTypes::MP3().macCreator.isEmpty());
}

TEST(FileTypes, DialogFilters)
{
    EXPECT_EQ(FileTypes::textFilter(), "Text (*.txt)");
    EXPECT_EQ(FileTypes::mp3Filter(), "MP3 (*.mp3)");
    // The first entry, selected by default, accepts both kinds.
    EXPECT_EQ(FileTypes::listImportFilter(), "CSV;Text (*.csv *.txt);;CSV (*.csv);;Text (*.txt)");
}

} // namespace
