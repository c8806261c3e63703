#include "platform/services/advertising.h"

#include <exception>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/color.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

// ------------------------------------------------------------------ silent

void SilentAdProvider::showInterstitial(Engine& engine) {
    engine.log().info("Interstitial advert requested; no advert provider, nothing shown");
}

// ------------------------------------------------------------------ demo card

namespace {

// A UI element under `parent`, spanning the fractions `anchorMin`..`anchorMax`
// of the parent's rectangle plus `size`.
GameObject* cardElement(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 size, Vector2 position = {0, 0}) {
    GameObject* o = scene.createObject(name, parent);
    o->addComponent<RectTransform>([&](RectTransform& rt) {
        rt.setAnchorMin(anchorMin);
        rt.setAnchorMax(anchorMax);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(position);
    });
    return o;
}

void addLabel(GameObject* o, std::string text, int fontSize, Color color) {
    o->addComponent<Text>([&](Text& t) {
        t.text = std::move(text);
        t.fontSize = fontSize;
        t.alignment = TextAnchor::MiddleCenter;
        t.color = color;
        t.raycastTarget = false;
    });
}

}  // namespace

void DemoAdProvider::showInterstitial(Engine& engine) {
    if (isShowing()) {
        engine.log().info("Interstitial advert requested; the demo advert is still showing");
        return;
    }
    Scene& scene = engine.scene();
    GameObject* root = scene.createObject(kCardName);
    // Above every canvas a scene is likely to have, so the card covers the game's UI.
    root->addComponent<Canvas>([](Canvas& c) { c.sortingOrder = 1000; });

    // The backdrop takes every pointer, so the game's UI below does not react
    // while the card is up.
    GameObject* backdrop = cardElement(scene, "Backdrop", root, {0, 0}, {1, 1}, {0, 0});
    backdrop->addComponent<UiImage>([](UiImage& i) { i.color = {0, 0, 0, 0.7f}; });

    GameObject* panel = cardElement(scene, "Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 400});
    panel->addComponent<UiImage>([](UiImage& i) { i.color = {0.95f, 0.95f, 0.92f, 1}; });
    addLabel(cardElement(scene, "Title", panel, {0, 1}, {1, 1}, {-40, 80}, {0, -80}), "ADVERTISEMENT", 44,
             {0.15f, 0.15f, 0.2f, 1});
    addLabel(cardElement(scene, "Body", panel, {0, 0.5f}, {1, 0.5f}, {-60, 120}, {0, 10}),
             "Demo placeholder: a real advert would show here.", 26, {0.3f, 0.3f, 0.35f, 1});

    GameObject* close = cardElement(scene, "Close", panel, {0.5f, 0}, {0.5f, 0}, {220, 70}, {0, 70});
    close->addComponent<UiImage>([](UiImage& i) { i.color = {0.2f, 0.45f, 0.85f, 1}; });
    Button* button = close->addComponent<Button>();
    addLabel(cardElement(scene, "Label", close, {0, 0}, {1, 1}, {0, 0}), "Close", 28, Color::white());
    // The card lives in the scene, the provider in the engine, which outlasts
    // every scene: the listener never sees a dead provider.
    button->onClick.addListener([this, &engine] { dismiss(engine); });

    m_card = root;
    engine.log().info("Interstitial advert requested; showing the demo advert");
}

bool DemoAdProvider::isShowing() const { return card() != nullptr; }

GameObject* DemoAdProvider::card() const {
    GameObject* o = m_card.get();
    return o && !o->isDestroyRequested() ? o : nullptr;
}

void DemoAdProvider::dismiss(Engine& engine) {
    GameObject* o = card();
    if (!o) return;
    o->destroy();
    m_card.reset();
    engine.log().info("Demo advert closed");
}

// ------------------------------------------------------------------ service

AdvertisingService::AdvertisingService(Engine& engine, std::unique_ptr<AdProvider> provider)
    : m_engine(&engine), m_provider(provider ? std::move(provider) : std::make_unique<SilentAdProvider>()) {}

AdvertisingService::~AdvertisingService() = default;

void AdvertisingService::requestInterstitial() {
    ++m_requestCount;
    // A provider's failure must never reach the caller (a lap completing, a
    // button): the game does not care whether an advert showed.
    try {
        m_provider->showInterstitial(*m_engine);
    } catch (const std::exception& e) {
        m_engine->log().error(std::string("Interstitial advert failed: ") + e.what());
    } catch (...) {
        m_engine->log().error("Interstitial advert failed: unknown failure");
    }
}

void AdvertisingService::render(Engine& engine) { m_provider->render(engine); }

void AdvertisingService::sceneUnloading(Engine& engine) { m_provider->sceneUnloading(engine); }

std::unique_ptr<AdProvider> makeAdProvider(const std::string& name) {
    if (name == "demo") return std::make_unique<DemoAdProvider>();
    if (name.empty() || name == "none") return std::make_unique<SilentAdProvider>();
    return nullptr;
}
