#pragma once

// Where the skinned controls read the user-interface language. The controls know nothing of the
// model; the program points them at its language flag once at start-up, and the controls that
// follow the language at every paint (the PNG button's second image set, the progress bar's
// completion text) ask here.

#include <functional>

class LanguageSource
{
public:
    // source returns non-zero for Chinese; an empty source means English.
    static void Set(std::function<int()> source);
    static bool IsChinese();
};
