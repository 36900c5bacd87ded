// The settings store: an INI file read and written straight through.
#pragma once

#include "Classes.h"

// Every read opens the file afresh and every write has put the new bytes in
// the file's place on disk (TryReplaceFile) before it returns; nothing is
// cached in between. Only a regular file is read or replaced: a device, a
// FIFO or a folder there (or at a link's target) reads as no file, and a
// write to it raises. Lines end in CR LF;
// a write changes only the value of its own key (or adds the key, its
// section or the file) and keeps every other byte as it was. Section and key
// names match without regard to case.
class TIniFile : public TObject {
public:
    // Creating the store touches no file.
    explicit TIniFile(String fileName) : fileName_(std::move(fileName)) {}
    const String& FileName() const { return fileName_; }

    // A missing file, section or key, an empty value or one that is no
    // 32-bit whole number (TryStrToInt) reads as the default.
    int ReadInteger(const String& section, const String& key, int defaultValue) const;
    // An integer read with the default 1 or 0; any number but 0 is true.
    bool ReadBool(const String& section, const String& key, bool defaultValue) const;
    // Raise EIniFileException "Unable to write to <file name>" on failure.
    // A write that finds no room or no right leaves the file as it was;
    // only a fault of the disk, a kill or a power loss can leave a file that
    // was written where it stands part-written (TryReplaceFile says when it
    // is). Run as root, what a write makes inside another user's folder is
    // that user's.
    void WriteInteger(const String& section, const String& key, int value);
    void WriteBool(const String& section, const String& key, bool value);

private:
    void WriteString(const String& section, const String& key, const String& value);
    String fileName_;
};
