/*
 * Checks how advert requests pass from the service to its provider and what the player then sees.
 * The service counts and logs requests, and the demo provider puts a card into the scene as a root
 * object, so the tests judge it by counting roots, searching the draw list and tapping at screen
 * positions. They also cover a provider that throws, and the names from which providers are made.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/services/advertising.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_world.h"

namespace {

// Counts whole lines that match exactly; adding the bool gives 1 for a match and 0 otherwise.
int countLines(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.texts(LogLevel::Info)) n += line == text;
    return n;
}

class Advertising : public UiWorld {
protected:
    // The engine owns the service and the service its provider, so the returned reference is good
    // while the engine keeps the service.
    AdvertisingService& addAds(std::unique_ptr<AdProvider> provider) {
        return *engine().addService(std::make_unique<AdvertisingService>(engine(), std::move(provider)));
    }
    int cardCount() {
        int n = 0;
        // A closed card can remain a root until its removal is carried out, so cards already
        // marked for destruction are left out.
        for (const auto& root : scene().roots())
            n += root->name() == DemoAdProvider::kCardName && !root->isDestroyRequested();
        return n;
    }
    // Looks in the draw list and not in the scene, so it reports what would really be drawn.
    bool drawsText(const std::string& text) {
        for (const auto& item : ui().buildDrawList().items)
            if (item.kind == UiDrawKind::Text && item.text.plainText == text) return true;
        return false;
    }
};

TEST_F(Advertising, SilentProviderShowsNothingAndLogsEachRequest) {
    AdvertisingService& ads = addAds(nullptr);
    for (int i = 0; i < 3; ++i) ads.requestInterstitial();
    stepFrames(1);
    EXPECT_EQ(ads.requestCount(), 3);
    EXPECT_EQ(countLines(logged(), "Interstitial advert requested; no advert provider, nothing shown"), 3);
    EXPECT_EQ(cardCount(), 0);
    // provider() can be called even though null was passed in.
    EXPECT_FALSE(ads.provider().isShowing());
}

TEST_F(Advertising, DemoCardShowsOnTopUntilItsCloseButtonIsTapped) {
    AdvertisingService& ads = addAds(makeAdProvider("demo"));
    ads.requestInterstitial();
    stepFrames(1);
    EXPECT_TRUE(ads.provider().isShowing());
    EXPECT_TRUE(drawsText("ADVERTISEMENT"));
    EXPECT_TRUE(logged().contains(LogLevel::Info, "Interstitial advert requested; showing the demo advert"));

    // One card at a time.
    ads.requestInterstitial();
    EXPECT_EQ(ads.requestCount(), 2);
    EXPECT_EQ(cardCount(), 1);
    EXPECT_TRUE(logged().contains(LogLevel::Info, "Interstitial advert requested; the demo advert is still showing"));

    // Anywhere but the button does nothing; the button closes it.
    GameObject* close = scene().find(std::string(DemoAdProvider::kCardName) + "/Card/Close");
    ASSERT_NE(close, nullptr);
    // Lays out the card first, so the pointer positions and the button's box below refer to placed
    // elements.
    ui().layout();
    ui().pointerDown(kMousePointerId, {20, 20});
    ui().pointerUp(kMousePointerId, {20, 20});
    stepFrames(1);
    EXPECT_EQ(cardCount(), 1);
    const Rect box = screenBox(close);
    ui().pointerDown(kMousePointerId, box.center());
    ui().pointerUp(kMousePointerId, box.center());
    stepFrames(1);
    EXPECT_EQ(cardCount(), 0);
    EXPECT_FALSE(ads.provider().isShowing());
    EXPECT_FALSE(drawsText("ADVERTISEMENT"));

    // A closed card must not block the next request.
    ads.requestInterstitial();
    stepFrames(1);
    EXPECT_EQ(cardCount(), 1);
}

TEST_F(Advertising, DemoCardGoesWithItsScene) {
    AdvertisingService& ads = addAds(makeAdProvider("demo"));
    ads.requestInterstitial();
    stepFrames(1);
    // The card goes with its scene and no tap closes it, so the provider has to notice that by
    // itself.
    engine().resetScene("Next");
    EXPECT_FALSE(ads.provider().isShowing());
    ads.requestInterstitial();
    // No frame is stepped here: the card is in the scene as soon as the request returns.
    EXPECT_EQ(cardCount(), 1);
}

class FailingProvider : public AdProvider {
public:
    void showInterstitial(Engine&) override { throw std::runtime_error("network down"); }
};

TEST_F(Advertising, ProviderFailureNeverReachesTheCaller) {
    AdvertisingService& ads = addAds(std::make_unique<FailingProvider>());
    EXPECT_NO_THROW(ads.requestInterstitial());
    // The request counts although showing it failed.
    EXPECT_EQ(ads.requestCount(), 1);
    EXPECT_TRUE(logged().contains(LogLevel::Error, "Interstitial advert failed: network down"));
}

TEST(AdProviderNames, NameTheProvidersOfTheCommandLine) {
    EXPECT_NE(dynamic_cast<DemoAdProvider*>(makeAdProvider("demo").get()), nullptr);
    EXPECT_NE(dynamic_cast<SilentAdProvider*>(makeAdProvider("none").get()), nullptr);
    EXPECT_NE(dynamic_cast<SilentAdProvider*>(makeAdProvider("").get()), nullptr);
    // Names are case-sensitive, and an unknown one gives null, while an empty one gives the silent
    // provider.
    EXPECT_EQ(makeAdProvider("Demo"), nullptr);
    EXPECT_EQ(makeAdProvider("admob"), nullptr);
}

}  // namespace
