#pragma once

// What the tests of the layers' resets compare: a table of the program-wide values, each read as
// bytes so that any two states compare, and given a value no fresh program has by dirty.
// StartState, registered as the test program's environment, reads the table when the process
// starts, before any test ran, then runs the start-up's resets on those values and reads it again:
// what a freshly started program holds.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

struct StateEntry
{
    std::string name;
    std::function<std::string()> read;
    std::function<void()> dirty;
    // The start-up gives it another value than its static initialiser (the image defaults, say).
    bool startUpSets = false;
};
using StateTable = std::vector<StateEntry>;
using StateSnapshot = std::vector<std::string>;

inline StateSnapshot ReadState(const StateTable& table)
{
    StateSnapshot values;
    for (const StateEntry& entry : table)
        values.push_back(entry.read());
    return values;
}

inline void Append(StateTable& table, StateTable more)
{
    for (StateEntry& entry : more)
        table.push_back(std::move(entry));
}

// A plain value or array of them, read as its bytes and dirtied to a byte pattern.
template <typename T> StateEntry BytesEntry(std::string name, T& value, bool startUpSets = false)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return {std::move(name),
            [&value] { return std::string(reinterpret_cast<const char*>(&value), sizeof value); },
            [&value] { std::memset(static_cast<void*>(&value), 0xA5, sizeof value); }, startUpSets};
}

inline StateEntry AtomicEntry(std::string name, std::atomic<int>& value)
{
    return {std::move(name), [&value] { return std::to_string(value.load()); }, [&value] { value = 0x5A5A; }};
}

inline StateEntry StringEntry(std::string name, std::string& value)
{
    return {std::move(name), [&value] { return value; }, [&value] { value = "left behind"; }};
}

// An array of texts, each read with its length so that no two arrays read the same.
template <std::size_t N>
StateEntry StringsEntry(std::string name, std::string (&values)[N], bool startUpSets = false)
{
    return {std::move(name),
            [&values]
            {
                std::string all;
                for (const std::string& value : values)
                    all += std::to_string(value.size()) + ':' + value;
                return all;
            },
            [&values]
            {
                for (std::string& value : values)
                    value = "left behind";
            },
            startUpSets};
}

// The first byte at which two readings differ, with their lengths, for a failure message.
inline std::string Difference(const std::string& actual, const std::string& expected)
{
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return "differs at byte " + std::to_string(at) + " (" + std::to_string(actual.size()) + " bytes read, " +
           std::to_string(expected.size()) + " expected)";
}

// Each value of actual equals its value in expected; a failure names the value.
inline void ExpectSameState(const StateTable& table, const StateSnapshot& actual,
                            const StateSnapshot& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), table.size());
    ASSERT_EQ(expected.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_TRUE(actual[i] == expected[i])
            << table[i].name << " " << what << ": " << Difference(actual[i], expected[i]);
}

class StartState : public testing::Environment
{
public:
    StartState(std::function<StateTable()> table, std::function<void()> startUp)
        : m_Table(std::move(table)), m_StartUp(std::move(startUp))
    {
        s_Registered = this;
    }
    ~StartState() override { s_Registered = nullptr; }

    void SetUp() override
    {
        const StateTable table = m_Table();
        m_AtLoad = ReadState(table);
        m_StartUp();
        m_AfterStartUp = ReadState(table);
    }

    // The environment the test program registered.
    static const StartState& Registered() { return *s_Registered; }

    // The static initialisers' values, as the process was loaded.
    const StateSnapshot& AtLoad() const { return m_AtLoad; }
    // Those values once the start-up's resets had run on them.
    const StateSnapshot& AfterStartUp() const { return m_AfterStartUp; }

private:
    inline static StartState* s_Registered = nullptr;
    std::function<StateTable()> m_Table;
    std::function<void()> m_StartUp;
    StateSnapshot m_AtLoad;
    StateSnapshot m_AfterStartUp;
};

// The start-up leaves each value it does not set as its static initialiser has it.
inline void ExpectStartUpKeepsTheInitialisers(const StateTable& table, const StartState& start)
{
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        if (table[i].startUpSets)
            continue;
        EXPECT_TRUE(start.AfterStartUp()[i] == start.AtLoad()[i])
            << table[i].name
            << " after the start-up: " << Difference(start.AfterStartUp()[i], start.AtLoad()[i])
            << " from its initialiser";
    }
}

// The check every layer's reset passes, on the table the program registered: the start-up keeps
// what it does not set, dirtying reaches every value (or the check could not see a value the reset
// misses), and the reset gives each value back as the freshly started program held it.
inline void ExpectResetGivesTheStartState(const StateTable& table, const std::function<void()>& reset)
{
    const StartState& start = StartState::Registered();
    ASSERT_EQ(start.AtLoad().size(), table.size()) << "the table is not the one the program registered";
    ExpectStartUpKeepsTheInitialisers(table, start);
    for (const StateEntry& entry : table)
        entry.dirty();
    const StateSnapshot dirty = ReadState(table);
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_FALSE(dirty[i] == start.AfterStartUp()[i]) << table[i].name << " was not dirtied";
    reset();
    ExpectSameState(table, ReadState(table), start.AfterStartUp(), "after the reset");
}
