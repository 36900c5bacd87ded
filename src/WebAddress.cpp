/*
 * Supplies the web address from the environment or a built-in default, and takes the host out of
 * such an address.
 */
#include "WebAddress.h"

#include <cstdlib>

String ProductWebAddress()
{
    const char* configured = std::getenv("VISTREL_WEB_ADDRESS");
    String address = configured && *configured ? configured : "https://vistrel.example.com";
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

String HostOfAddress(const String& address)
{
    String host = address;
    const size_t scheme = host.find("://");
    if (scheme != String::npos)
        host = host.substr(scheme + 3);
    const size_t end = host.find_first_of(":/");
    return end == String::npos ? host : host.substr(0, end);
}
