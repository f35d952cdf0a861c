#pragma once

#include <string>

// Switches the process to a German locale (decimal comma) for the lifetime of the object and back
// afterwards. The locale is compiled on first use with localedef into the temporary folder, so the
// test does not depend on which locales the machine has generated.
class GermanLocale
{
public:
    GermanLocale();
    ~GermanLocale();
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool Active() const { return m_Active; }

private:
    std::string m_Saved;
    bool m_Active = false;
};
