#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

// What the game keeps for the life of the process and never stores: it
// outlives scene loads (a restart of the race keeps it) and is gone at the
// next start. Owned by the engine; main thread only.
class SessionMemory {
public:
    // The list kept under `key`, empty the first time.
    std::vector<float>& numbers(const std::string& key) { return m_numbers[key]; }

private:
    std::map<std::string, std::vector<float>, std::less<>> m_numbers;
};
