// The settings store: an INI file read and written straight through.
#pragma once

#include "Classes.h"

class TIniFile : public TObject {
public:
    // Creating the store touches no file.
    explicit TIniFile(String fileName) : fileName_(std::move(fileName)) {}
    const String& FileName() const { return fileName_; }

    int ReadInteger(const String& section, const String& key, int defaultValue) const;
    bool ReadBool(const String& section, const String& key, bool defaultValue) const;
    void WriteInteger(const String& section, const String& key, int value);
    void WriteBool(const String& section, const String& key, bool value);

private:
    String fileName_;
};

// Where the settings file lives: Vistrel.ini in $XDG_CONFIG_HOME, or in
// ~/.config when that is not set.
String SettingsFilePath();
