#pragma once

#include <string>

// Switches the process to a German locale (decimal comma) for the lifetime of the object and back
// afterwards. scripts/setup compiles de_DE.UTF-8 into the system; where it has not been run, the
// locale is compiled with localedef into the test process's temporary folder when the locale
// sources are there (package locales). Active() says whether the comma is in force.
class GermanLocale
{
public:
    GermanLocale();
    ~GermanLocale();
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool Active() const { return m_Active; }
    // What a test says when Active() is false.
    static constexpr const char* kMissing = "no German locale here: scripts/setup compiles de_DE.UTF-8";

private:
    std::string m_Saved;
    bool m_Active = false;
};
