/*
 * Simulates a consent flow: an update sets the status, a load hands out a numbered form, showing
 * it puts up a modal overlay, and Dismiss ends it with or without a choice. Callbacks go through
 * Deliver, which queues them on AdSandbox with the configured latency, while the form's own state
 * and overlay change at once. The overlay's buttons call the same public methods that other code
 * can use, and these return false when the form or view they need is not up. A nonzero shownForm
 * blocks a second form until Dismiss clears it.
 */
#include "engine/sandbox/ConsentSdk.h"

#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace Engine::Sandbox {

namespace {

constexpr int kFormOrder = 1100;  // above the app and the test ads: the form is modal
constexpr glm::vec2 kCardSize{680.0f, 400.0f};

const Color kBackdrop{0.02f, 0.03f, 0.05f, 0.82f};
const Color kCard{0.97f, 0.97f, 0.98f, 1.0f};
const Color kBadge{1.0f, 0.76f, 0.16f, 1.0f};
const Color kInk{0.11f, 0.12f, 0.15f, 1.0f};
const Color kMuted{0.40f, 0.43f, 0.49f, 1.0f};
const Color kPrimary{0.10f, 0.47f, 0.85f, 1.0f};
const Color kSecondary{0.86f, 0.88f, 0.92f, 1.0f};

// The code is 0 although this is an error, so a callback has to test whether the optional holds a
// value, not whether the code is nonzero.
const FormError kForced{0, "Internal error (forced by the sandbox)."};

// These strings are what the choice store keeps between runs. If one changes, a consent stored
// under the old text no longer matches in AllowsPersonalisedAds and counts as a refusal.
constexpr const char* kConsent = "consent";
constexpr const char* kDoNotConsent = "doNotConsent";

// Gives "manage:1" for true and "manage:0" for false; AllowsPersonalisedAds compares against the
// same function, so writing and reading cannot drift apart.
std::string ManageChoice(bool personalised) { return std::string("manage:") + (personalised ? "1" : "0"); }

// Whether a stored choice lets ads be personalised.
bool AllowsPersonalisedAds(const std::string& choice) { return choice == kConsent || choice == ManageChoice(true); }

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NotRequired:
            return "notRequired";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::Obtained:
            return "obtained";
        case ConsentStatus::Unknown:
        default:
            return "unknown";
    }
}

std::string FormError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

// The form holds only a reference and its number, so the ConsentSdk has to outlive it. Showing
// does not use it up: the same form can be shown again after its dismissal.
void ConsentForm::Show(Dismissed onDismissed) { sdk.ShowForm(id, std::move(onDismissed)); }

// The form on screen, built on first use in the persistent scene and rebuilt if something
// destroyed it.
struct ConsentSdk::Overlay {
    // Weak because the scene owns the objects and may destroy them at any time; Built tests the
    // references before they are used.
    WeakRef<SceneObject> root;
    WeakRef<SceneObject> choices;
    WeakRef<SceneObject> manage;
    WeakRef<Text> switchLabel;

    // All four are needed: Show uses the root, and Refresh uses both views and the switch label.
    // Losing any one of them leads to a full rebuild.
    bool Built() const { return root && choices && manage && switchLabel; }

    // Returns the button's label.
    static Text& FormButton(Runtime& runtime, Transform& parent, const std::string& name, const std::string& label,
                            glm::vec2 position, glm::vec2 size, bool primary, std::function<void()> onClick) {
        SceneObject& object = runtime.CreateObject(name, &parent);
        UiKit::Pin(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        Button& button = UiKit::AddButton(object, primary ? kPrimary : kSecondary);
        button.onClick.AddListener(std::move(onClick));
        return UiKit::Label(runtime, object.transform(), "Label", label, 20, primary ? Color::White() : kInk);
    }

    static Text& Line(Runtime& runtime, Transform& parent, const std::string& name, const std::string& content,
                      float y, float height, int fontSize, Color color) {
        SceneObject& object = runtime.CreateObject(name, &parent);
        UiKit::Pin(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {kCardSize.x - 60.0f, height});
        return UiKit::AddText(object, content, fontSize, color);
    }

    void Build(ConsentSdk& sdk) {
        Runtime& runtime = sdk.runtime;
        // Clears what is left of a partly destroyed form, which would otherwise stay in the scene
        // beside the new one. On the first build the root is still empty.
        UiKit::Discard(runtime, root.get());
        Runtime::Batch batch(runtime);
        // The backdrop takes every click outside the card: nothing behind a modal form can be used.
        UiKit::ModalLayer layer = UiKit::AddModalLayer(runtime, "SandboxConsentForm", kFormOrder, kBackdrop);
        root = &layer.canvas.gameObject();
        SceneObject& backdrop = layer.backdrop;
        SceneObject& card = runtime.CreateObject("ConsentCard", &backdrop.transform());
        UiKit::Pin(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
        UiKit::AddImage(card, kCard);

        SceneObject& badge = runtime.CreateObject("Badge", &card.transform());
        UiKit::Pin(badge, {0.0f, 1.0f}, {0.0f, 1.0f}, {20.0f, -20.0f}, {92.0f, 30.0f});
        UiKit::AddImage(badge, kBadge, false);
        UiKit::Label(runtime, badge.transform(), "Label", "Test", 17, kInk);

        Line(runtime, card.transform(), "Title", "Test consent form", 150.0f, 44.0f, 32, kInk);
        Line(runtime, card.transform(), "Source", "Consent SDK sandbox", 112.0f, 26.0f, 17, kMuted);

        SceneObject& choiceView = runtime.CreateObject("Choices", &card.transform());
        // No inset, so this view and the manage view below both cover the whole card; Refresh
        // activates one and hides the other.
        UiKit::Inset(choiceView, 0.0f, 0.0f, 0.0f, 0.0f);
        Line(runtime, choiceView.transform(), "Message",
             "Dorvane and its ad partners ask for your consent to use\n"
             "your data to show personalised ads and measure them.\n"
             "You can change your choice later in the menu\n(Privacy choices).",
             10.0f, 130.0f, 19, kInk);
        // The click handlers hold the sdk by reference. That is valid because the scenes, and the
        // buttons in them, are gone before the sdk is destroyed.
        FormButton(runtime, choiceView.transform(), "Consent", "Consent", {-215.0f, -130.0f}, {190.0f, 48.0f}, true,
                   [&sdk] { sdk.Choose(ConsentChoice::Consent); });
        FormButton(runtime, choiceView.transform(), "DoNotConsent", "Do not consent", {0.0f, -130.0f},
                   {200.0f, 48.0f}, false, [&sdk] { sdk.Choose(ConsentChoice::DoNotConsent); });
        FormButton(runtime, choiceView.transform(), "ManageOptions", "Manage options", {215.0f, -130.0f},
                   {200.0f, 48.0f}, false, [&sdk] { sdk.ManageOptions(); });
        choices = &choiceView;

        SceneObject& manageView = runtime.CreateObject("Manage", &card.transform());
        UiKit::Inset(manageView, 0.0f, 0.0f, 0.0f, 0.0f);
        Line(runtime, manageView.transform(), "Message",
             "Choose what your data may be used for.\nAds are shown either way; without this they are not "
             "personalised.",
             40.0f, 70.0f, 18, kInk);
        // The label starts empty and Refresh fills it in from manageSwitch, so Build alone does
        // not give a finished form.
        switchLabel =
            &FormButton(runtime, manageView.transform(), "PersonalisedAds", "", {0.0f, -40.0f}, {420.0f, 48.0f}, false,
                        [&sdk] { sdk.TogglePersonalisedAds(); });
        FormButton(runtime, manageView.transform(), "ConfirmChoices", "Confirm choices", {0.0f, -130.0f},
                   {240.0f, 48.0f}, true, [&sdk] { sdk.ConfirmChoices(); });
        manage = &manageView;
    }

    void Show(ConsentSdk& sdk) {
        // Refresh comes before activation: an overlay kept from an earlier show still has that
        // show's view and switch text.
        if (!Built()) Build(sdk);
        Refresh(sdk);
        root->SetActive(true);
    }

    void Refresh(const ConsentSdk& sdk) {
        // With a part missing there is nothing to update; the sdk's own fields still hold the
        // state, and the next Show rebuilds the form from them.
        if (!Built()) return;
        choices->SetActive(!sdk.managing);
        manage->SetActive(sdk.managing);
        UiKit::SetText(switchLabel.get(), sdk.manageSwitch ? "Personalised ads: On" : "Personalised ads: Off");
    }

    void Hide() {
        // Only hidden, so the next Show can reuse the objects. The root may already have been
        // destroyed, hence the test.
        if (root) root->SetActive(false);
    }
};

ConsentSdk::ConsentSdk(Runtime& rt) : runtime(rt), overlay(std::make_unique<Overlay>()) {}

// The runtime's scenes are gone by now: nothing here may reach them.
ConsentSdk::~ConsentSdk() = default;

// Set both hooks or neither. Each falls back to memoryChoice on its own, so with only a write hook
// the choice would be written to the store but read from memory.
void ConsentSdk::SetChoiceStore(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    readChoice = std::move(read);
    writeChoice = std::move(write);
}

// An empty string means that no choice has been made; the update and CanRequestPersonalizedAds
// both rely on that.
std::string ConsentSdk::storedChoice() const { return readChoice ? readChoice() : memoryChoice; }

void ConsentSdk::Deliver(std::function<void()> action) {
    runtime.GetService<AdSandbox>().Deliver(settings.latencySeconds, std::move(action));
}

// The forced failure is decided here, but the region status and the stored choice are read when
// the result is delivered. A failed update leaves `updated` and `status` alone, so an earlier
// successful one still counts. The parameters are only logged.
void ConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Updated done) {
    Log::Info("[sandbox consent] update asked (under age of consent: {})", parameters.tagForUnderAgeOfConsent);
    std::optional<FormError> error;
    if (settings.failUpdate) error = kForced;
    Deliver([this, error, done = std::move(done)] {
        if (error) {
            Log::Error("[sandbox consent] update fails: {}", error->ToString());
        } else {
            updated = true;
            // The order decides: NotRequired wins even over a stored choice. Otherwise any stored
            // choice gives Obtained, including "doNotConsent", because the status says that the
            // user has answered, not that they agreed.
            if (settings.regionStatus == ConsentStatus::NotRequired) {
                status = ConsentStatus::NotRequired;
            } else if (settings.regionStatus == ConsentStatus::Obtained || !storedChoice().empty()) {
                status = ConsentStatus::Obtained;
            } else {
                status = ConsentStatus::Required;
            }
            Log::Info("[sandbox consent] consent {}", ConsentStatusName(status));
        }
        if (done) done(error);
    });
}

void ConsentSdk::LoadConsentForm(FormLoaded done) {
    std::optional<FormError> error;
    // The outcome is settled at the call, so settings changed during the latency do not affect it.
    // The missing update is tested first and hides the other two reasons.
    if (!updated) error = FormError{5, "No available form: the consent information was not updated."};
    else if (!settings.formAvailable) error = FormError{5, "No available form."};
    else if (settings.failLoad) error = kForced;
    // Numbers start at 1, which leaves 0 free to mean "no form" in shownForm. Failures do not
    // advance the counter: a success, a failure and a success give 1, 0 and 2.
    int number = error ? 0 : ++loadedForms;
    Deliver([this, error, number, done = std::move(done)] {
        if (error) Log::Error("[sandbox consent] form load fails: {}", error->ToString());
        if (!done) return;
        if (error) {
            done(nullptr, error);
            return;
        }
        done(std::make_shared<ConsentForm>(*this, number), std::nullopt);
    });
}

void ConsentSdk::ShowForm(int number, ConsentForm::Dismissed onDismissed) {
    std::optional<FormError> error;
    // Both checks come before any state changes, so a refused call leaves the form on screen and
    // its waiting callback untouched.
    if (shownForm != 0) error = FormError{3, "A consent form is already showing."};
    else if (settings.failShow) error = kForced;
    if (error) {
        Log::Error("[sandbox consent] form show fails: {}", error->ToString());
        Deliver([error, onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(error);
        });
        return;
    }
    // The form goes up at once so that nothing can be used behind it meanwhile.
    shownForm = number;
    ++shows;
    managing = false;
    // The switch starts from the last choice: on after "consent" or "manage:1", off after
    // "doNotConsent", "manage:0" or no choice.
    manageSwitch = AllowsPersonalisedAds(storedChoice());
    pendingDismissal = std::move(onDismissed);
    Log::Info("[sandbox consent] form {} up", number);
    overlay->Show(*this);
}

bool ConsentSdk::manageOptionsShown() const { return formShown() && managing; }

// The common end of every form. Callers check formShown first; this function does not check again.
void ConsentSdk::Dismiss(const std::optional<std::string>& choice) {
    if (choice) {
        if (writeChoice) {
            writeChoice(*choice);
        } else {
            memoryChoice = *choice;
        }
        // Set for a refusal as well as for a consent; closing without a choice skips this block
        // and keeps the old status.
        status = ConsentStatus::Obtained;
    }
    // Logged before the next line clears the number it prints.
    Log::Info("[sandbox consent] form {} dismissed: {}", shownForm, choice.value_or("closed without a choice"));
    shownForm = 0;
    managing = false;
    overlay->Hide();
    // Taken out of the member so that it runs once and a later form can store its own. As
    // shownForm is already 0, the callback may show another form.
    ConsentForm::Dismissed done = std::exchange(pendingDismissal, nullptr);
    Deliver([done] {
        if (done) done(std::nullopt);
    });
}

// Consent and DoNotConsent end the form; Manage only switches the view and leaves it up, waiting
// for ConfirmChoices or CloseForm.
bool ConsentSdk::Choose(ConsentChoice choice) {
    if (!formShown()) return false;
    switch (choice) {
        case ConsentChoice::Consent:
            Dismiss(kConsent);
            return true;
        case ConsentChoice::DoNotConsent:
            Dismiss(kDoNotConsent);
            return true;
        case ConsentChoice::Manage:
        default:
            return ManageOptions();
    }
}

bool ConsentSdk::ManageOptions() {
    if (!formShown()) return false;
    managing = true;
    overlay->Refresh(*this);
    return true;
}

// Works only in the manage view. The new value stays in manageSwitch until ConfirmChoices stores
// it; CloseForm drops it, and the next show reads the stored choice again.
bool ConsentSdk::TogglePersonalisedAds() {
    if (!manageOptionsShown()) return false;
    manageSwitch = !manageSwitch;
    overlay->Refresh(*this);
    return true;
}

bool ConsentSdk::ConfirmChoices() {
    if (!manageOptionsShown()) return false;
    Dismiss(ManageChoice(manageSwitch));
    return true;
}

bool ConsentSdk::CloseForm() {
    if (!formShown()) return false;
    Dismiss(std::nullopt);
    return true;
}

// The status is tested before the choice. With "consent" stored by an earlier run, the status
// starts as Unknown and the answer is false; after a successful update it is Obtained and the
// answer is true. With "manage:0" stored, it stays false even then.
bool ConsentSdk::CanRequestPersonalizedAds() const {
    if (status == ConsentStatus::NotRequired) return true;
    if (status != ConsentStatus::Obtained) return false;
    std::string choice = storedChoice();
    // Obtained before this app kept a choice (the sandbox's "obtained" status): as given.
    return choice.empty() || AllowsPersonalisedAds(choice);
}

}  // namespace Engine::Sandbox
