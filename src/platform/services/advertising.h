#pragma once
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object_ref.h"

class GameObject;

// Where adverts come from. A real network would implement this; the game only
// ever asks for an interstitial and never hears back, so loading, frequency
// capping and failures are the provider's business and must not throw.
class AdProvider {
public:
    virtual ~AdProvider() = default;
    // Asked once per request, on the main thread from a component's handler
    // (possibly a contact report inside a physics step). May show nothing
    // (capped, not loaded, failed).
    virtual void showInterstitial(Engine& engine) = 0;
    // Whether an advert is on screen now.
    virtual bool isShowing() const { return false; }
    // Closes the advert on screen, if any (the player's close button, or a test).
    virtual void dismiss(Engine& engine) { (void)engine; }
    // Loop step 6 (the service's render): keep what is on screen current.
    virtual void render(Engine& engine) { (void)engine; }
    // The scene that holds anything the provider put on screen is going away.
    virtual void sceneUnloading(Engine& engine) { (void)engine; }
};

// The default: shows nothing and writes one information line per request, so a
// run without adverts still shows where they would have been.
class SilentAdProvider : public AdProvider {
public:
    void showInterstitial(Engine& engine) override;
};

// `--ads demo`: a placeholder card over the whole screen with a close button,
// built from UI components as a root object of the running scene (so the UI
// service draws it and routes the close click; without that service it still
// exists, unseen). It goes with the scene. One card at a time: a request while
// the card is up only logs.
class DemoAdProvider : public AdProvider {
public:
    static constexpr const char* kCardName = "AdvertCard";

    void showInterstitial(Engine& engine) override;
    bool isShowing() const override;
    void dismiss(Engine& engine) override;

    // The card's root object while it is up; null otherwise.
    GameObject* card() const;

private:
    Ref<GameObject> m_card;
};

// The engine service the game asks for adverts. Components reach it with
// `engine().service<AdvertisingService>()` and skip the request when it is
// missing (tests and tools run without it).
class AdvertisingService : public EngineService {
public:
    // Null = SilentAdProvider.
    explicit AdvertisingService(Engine& engine, std::unique_ptr<AdProvider> provider = nullptr);
    ~AdvertisingService() override;
    AdvertisingService(const AdvertisingService&) = delete;
    AdvertisingService& operator=(const AdvertisingService&) = delete;

    // Asks for one interstitial advert. Nothing comes back: whether one is shown
    // is up to the provider.
    void requestInterstitial();
    // Requests made since the service was built, shown or not.
    int requestCount() const { return m_requestCount; }

    AdProvider& provider() { return *m_provider; }

    void render(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

private:
    Engine* m_engine;
    std::unique_ptr<AdProvider> m_provider;
    int m_requestCount = 0;
};

// The provider for a `--ads` command-line value: "demo" gives the demo card,
// "none" or empty the silent one; anything else is empty (the caller reports it).
std::unique_ptr<AdProvider> makeAdProvider(const std::string& name);
