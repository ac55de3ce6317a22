#pragma once
// The system clipboard, as text. The window backend installs the desktop's clipboard; until then
// (headless runs, tests) an in-memory one stands in, so copy and paste work within the process.

#include <memory>
#include <string>

#include "engine/core/Service.h"

namespace Engine {

class Runtime;

class Clipboard : public Service {
public:
    class Store {
    public:
        virtual ~Store() = default;
        virtual std::string GetText() = 0;  // empty when there is no text
        virtual bool SetText(const std::string& text) = 0;
    };

    // Text kept in memory: the stand-in, and a test double.
    class MemoryStore : public Store {
    public:
        std::string GetText() override { return kept; }
        bool SetText(const std::string& text) override {
            kept = text;
            return true;
        }

    private:
        std::string kept;
    };

    explicit Clipboard(Runtime&) : store(std::make_unique<MemoryStore>()) {}

    std::string GetText() { return store->GetText(); }
    bool SetText(const std::string& text) { return store->SetText(text); }
    void SetStore(std::unique_ptr<Store> value) {
        if (value) {
            store = std::move(value);
            desktop = true;
        }
    }
    // Whether a store other than the in-memory stand-in was installed.
    bool hasStore() const { return desktop; }

private:
    std::unique_ptr<Store> store;
    bool desktop = false;
};

}  // namespace Engine
