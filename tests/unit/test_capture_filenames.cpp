// The file-name helpers on '/' separators.
#include <gtest/gtest.h>

#include "SysUtils.h"

// Each row splits one name three ways: the folder part keeps its trailing '/', and the extension
// starts at the last dot of the file part, so "/caps/a.b.jpg" gives ".jpg" and the dot in
// "/ca.ps/shot" is ignored. A leading dot counts as well, so ".hidden" is wholly extension. An
// empty name gives three empty parts.
TEST(FileNames, PartsOfAName)
{
    struct Case {
        const char* name;
        const char* path;
        const char* file;
        const char* ext;
    } cases[] = {
        {"/caps/shot.jpg", "/caps/", "shot.jpg", ".jpg"},
        {"/caps/a.b.jpg", "/caps/", "a.b.jpg", ".jpg"},
        {"/caps/shot_00000", "/caps/", "shot_00000", ""},
        {"/ca.ps/shot", "/ca.ps/", "shot", ""},
        {"shot.bmp", "", "shot.bmp", ".bmp"},
        {"/caps/", "/caps/", "", ""},
        {"/caps/.hidden", "/caps/", ".hidden", ".hidden"},
        {"/캡쳐/사진.jpg", "/캡쳐/", "사진.jpg", ".jpg"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
}

// ChangeFileExt replaces everything from the last dot of the file part onward. So
// "/caps/a.b_00000" loses "_00000" too and becomes "/caps/a.jpg". A name without a dot gets the
// extension appended, and an empty extension only strips it.
TEST(FileNames, ChangingTheExtension)
{
    struct Case {
        const char* name;
        const char* extension;
        const char* result;
    } cases[] = {
        {"/caps/x.jpeg", ".jpg", "/caps/x.jpg"},
        {"/caps/x.png", ".bmp", "/caps/x.bmp"},
        {"/caps/x", ".jpg", "/caps/x.jpg"},
        {"/caps/a.b_00000", ".jpg", "/caps/a.jpg"},
        {"/caps/shot.jpg", "", "/caps/shot"},
        {"/ca.ps/shot", ".bmp", "/ca.ps/shot.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeFileExt(c.name, c.extension), c.result) << c.name;
}
