// The product's web address: scheme and host of its web site, no trailing
// slash. Built in, and overridden by VISTREL_WEB_ADDRESS (tests point it at
// a local server). The settings file holds no key for it.
#pragma once

#include "System.h"

String ProductWebAddress();
// The host part of an address, without scheme, port or path.
String HostOfAddress(const String& address);
