#pragma once
// A component that reports its state in the automation script's dump.

#include <nlohmann/json_fwd.hpp>

class StateSource {
public:
    virtual void AddToDump(nlohmann::json& state) const = 0;

protected:
    ~StateSource() = default;
};
