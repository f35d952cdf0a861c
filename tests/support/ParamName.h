#pragma once

// Readable, stable names for the cases of parameterised tests. Without a name generator gtest
// numbers the cases and CTest appends each parameter's printed bytes (pointers included) to the
// test's name, so two builds of one commit could name one test differently.
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::Values(...),
//                            NameBy([](const Case& c) { return std::string("Level") + ...; }));

#include <cstdint>
#include <cstdio>
#include <string>

// text as a gtest name: letters and digits kept, every run of anything else one '_', each
// character beyond ASCII as U and its code point in hex; "empty" when nothing is left.
inline std::string ParamName(const std::string& text)
{
    std::string name;
    bool gap = false;
    auto put = [&](const std::string& part)
    {
        if (gap && !name.empty())
            name += '_';
        name += part;
        gap = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        {
            put(std::string(1, static_cast<char>(c)));
        }
        else if (c >= 0x80)
        {
            // One UTF-8 sequence: its lead byte says how many continuation bytes follow.
            const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            std::uint32_t code = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
            for (int k = 0; k < extra && i + 1 < text.size(); ++k)
                code = (code << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
            char hex[16];
            std::snprintf(hex, sizeof hex, "U%04X", static_cast<unsigned>(code));
            gap = true;
            put(hex);
            gap = true;
        }
        else
        {
            gap = true;
        }
    }
    return name.empty() ? std::string("empty") : name;
}

// A name generator from a function of the case's value to a text; the text goes through ParamName.
template <typename Describe> auto NameBy(Describe describe)
{
    return [describe](const auto& info) { return ParamName(describe(info.param)); };
}
