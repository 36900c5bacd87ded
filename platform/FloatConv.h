// Text to floating point and back, as the print margins need them.
#pragma once

#include "System.h"

// Reads a number written as: optional leading spaces, an optional "+" or
// "-", a non-empty run of decimal digits with at most one decimal separator
// in it (a lone separator reads as zero), an optional exponent ("E" or "e",
// an optional sign, any number of digits) and optional trailing spaces.
// False for any other text and for a value beyond the extended range.
bool TextToFloat(const String& text, long double& value, const String& decimalSeparator);

// The decimal separator of the user's locale.
String DecimalSeparator();

// TextToFloat with the locale's separator; raises EConvertError
// "'<text>' is not a valid floating point value" for a text it rejects.
long double StrToFloat(const String& text);

// printf-style formatting of one number ("%0.2f"), always with "." as the
// decimal point whatever the locale.
String FormatFloat(const char* format, double value);
