/*
 * Feeds SDL events to an SdlInput device and checks what Input then reports for keys, mouse,
 * touches, game controllers and plain joysticks. Keyboard, mouse and finger events are built by
 * hand and passed straight to the device, while virtual joysticks go through SDL's own queue,
 * which pump drains. Either way a test steps a frame before it reads the new state from Input. The
 * fixture starts SDL before each test and shuts it down afterwards.
 */
#include <memory>
#include <string>
#include <vector>

// By its system path: the device library keeps SDL's include folder to itself.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "support/headless_world.h"

namespace {

// SDL without a window: events and (virtual) game controllers work headless.
class SdlInputWorld : public HeadlessWorld {
protected:
    void SetUp() override {
        isControllerReady = SDL_Init(SDL_INIT_GAMECONTROLLER) == 0;
        // Without controller support the event subsystem alone is enough for the key, mouse and
        // touch tests; the joystick tests look at isControllerReady and skip themselves.
        if (!isControllerReady) {
            ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        }
        input = engine().addService(std::make_unique<Input>(engine().log()));
        sdl = input->addDevice(std::make_unique<SdlInput>());
        // The pixel positions expected below follow from this size: fractions of the window are
        // scaled by 800 and 600, and y is counted up from row 600.
        sdl->setWindowSize(800, 600);
    }
    void TearDown() override {
        for (int index : virtualPads) SDL_JoystickDetachVirtual(index);
        SDL_Quit();
    }

    void send(SDL_Event e) { sdl->handleEvent(e); }
    // Hands every queued SDL event to the device, as the window's pump does.
    void pump() {
        // SDL applies the values set on a virtual joystick only when the joysticks are updated, so
        // without this step the polling below could miss them.
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl->handleEvent(e);
    }
    // The event is zeroed first, so fields a test does not set have a known value. A non-zero
    // repeat marks the key as held down rather than newly pressed.
    static SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as
    // pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // A game controller as SDL sees a plugged-in one; its index for the test.
    SDL_Joystick* plugVirtualPad(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        virtualPads.push_back(index);
        // Lets the device see the new controller before the test goes on. The handle returned
        // below is a separate one, through which the test sets buttons and axes.
        pump();
        return SDL_JoystickOpen(index);
    }

    // Both are borrowed: the engine and the input have taken over the objects.
    Input* input = nullptr;
    SdlInput* sdl = nullptr;
    bool isControllerReady = false;
    std::vector<int> virtualPads;
};

}  // namespace

TEST_F(SdlInputWorld, KeysByScancodeWithTapsKeptForOneFrame) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_1));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_PAGEUP));
    stepFrames(1);
    EXPECT_TRUE(input->getKeyDown(KeyCode::W));
    EXPECT_TRUE(input->getKey(KeyCode::Alpha1));
    EXPECT_TRUE(input->getKey("page up"));

    // A repeat is no new press; a tap between two frames still shows.
    send(key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    send(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    stepFrames(1);
    EXPECT_FALSE(input->getKeyDown(KeyCode::W));
    EXPECT_TRUE(input->getKeyDown(KeyCode::Space));
    send(key(SDL_KEYUP, SDL_SCANCODE_W));
    stepFrames(1);
    // Space went down and up before the previous frame. That frame showed the press, and the
    // release is reported one frame later, so a quick tap gives both.
    EXPECT_TRUE(input->getKeyUp(KeyCode::Space));
    EXPECT_TRUE(input->getKeyUp(KeyCode::W));
}

TEST_F(SdlInputWorld, MouseInPixelsFromTheBottomLeft) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 40;
    motion.motion.xrel = 20;
    motion.motion.yrel = -10;
    send(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    send(wheel);
    stepFrames(1);
    EXPECT_TRUE(input->getMouseButtonDown(1));
    EXPECT_FALSE(input->getMouseButton(0));
    // SDL counts rows from the top, Input from the bottom: 600 - 40 = 560.
    EXPECT_EQ(input->mousePosition(), (Vector2{120, 560}));
    // Movement is scaled by 0.1, so 20 pixels read as 2. The vertical -10 becomes +1, because
    // SDL's y grows downwards. The wheel axis is scaled the same way, 2 to 0.2, while
    // mouseScrollDelta keeps the plain 2.
    EXPECT_NEAR(input->getAxis("Mouse X"), 2, 1e-5);
    EXPECT_NEAR(input->getAxis("Mouse Y"), 1, 1e-5);   // moved up the screen
    EXPECT_NEAR(input->getAxis("Mouse ScrollWheel"), 0.2f, 1e-5);
    EXPECT_EQ(input->mouseScrollDelta(), (Vector2{0, 2}));

    // Mouse events that SDL makes from touches do not count as the mouse.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID));
    stepFrames(1);
    EXPECT_FALSE(input->getMouseButton(0));
    // Movement and wheel belong to one frame: with no new event they fall back to 0 instead of
    // keeping their last value.
    EXPECT_EQ(input->getAxis("Mouse X"), 0);
    EXPECT_EQ(input->mouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(SdlInputWorld, FingersBecomeTouchesInPixels) {
    send(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    send(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    stepFrames(1);
    ASSERT_EQ(input->touchCount(), 2);
    // SDL's own ids, 9001 and 42, are replaced by small numbers handed out in the order the
    // fingers came down.
    EXPECT_EQ(input->getTouch(0).fingerId, 0);
    EXPECT_EQ(input->getTouch(1).fingerId, 1);
    // 0.25 * 800 = 200 from the left, and (1 - 0.25) * 600 = 450 from the bottom.
    EXPECT_EQ(input->getTouch(0).position, (Vector2{200, 450}));
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Began);

    send(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f));
    send(finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
    stepFrames(1);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Moved);
    // From 0.25 to 0.5 of the width is 200 pixels; the height did not change.
    EXPECT_EQ(input->getTouch(0).deltaPosition, (Vector2{200, 0}));
    EXPECT_EQ(input->getTouch(1).phase, TouchPhase::Ended);

    // A new finger takes the lowest free id again.
    send(finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    stepFrames(1);
    // The finger that ended in the last frame is gone, which frees id 1. The first finger is still
    // down without having moved, so it stays in the list as Stationary.
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input->getTouch(1).fingerId, 1);
}

TEST_F(SdlInputWorld, ControllersHotPlugIntoSlotsWithTheXboxButtonLayout) {
    if (!isControllerReady) GTEST_SKIP() << "no game controller support here: " << SDL_GetError();
    SDL_Joystick* first = plugVirtualPad("Pad One");
    SDL_Joystick* second = plugVirtualPad("Pad Two");
    stepFrames(1);
    EXPECT_EQ(input->joystickNames(), (std::vector<std::string>{"Pad One", "Pad Two"}));

    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
    pump();
    stepFrames(1);
    // A name without a joystick number matches a button on any controller, here the second. With a
    // number it asks one slot, counted from 1.
    EXPECT_TRUE(input->getKeyDown("joystick button 7"));
    EXPECT_TRUE(input->getKey("joystick 2 button 7"));
    EXPECT_FALSE(input->getKey("joystick 1 button 7"));
    EXPECT_TRUE(input->getKey("joystick button 13"));
    EXPECT_EQ(input->getAxisRaw("Vertical"), 1);   // left stick pushed away, read as +1
    EXPECT_EQ(input->getAxisRaw("Left_Y"), 1);
    // 16384 of 32768 is 0.5. The dead zone of 0.19 is taken off and the remaining 0.81 stretched
    // to the full range, which gives about 0.383.
    EXPECT_NEAR(input->getAxisRaw("Horizontal_Right"), (0.5f - 0.19f) / 0.81f, 1e-3);

    // Unplugging the first leaves its slot empty; the next one fills it.
    SDL_JoystickClose(first);
    SDL_JoystickDetachVirtual(virtualPads[0]);
    virtualPads.erase(virtualPads.begin());
    pump();
    stepFrames(1);
    // The empty name holds the place, so Pad Two stays joystick 2 and its button names keep
    // working.
    EXPECT_EQ(input->joystickNames(), (std::vector<std::string>{"", "Pad Two"}));
    // The stick was fully pushed when its controller went away; that value must not stay behind.
    EXPECT_EQ(input->getAxisRaw("Vertical"), 0);
    plugVirtualPad("Pad Three");
    stepFrames(1);
    EXPECT_EQ(input->joystickNames(), (std::vector<std::string>{"Pad Three", "Pad Two"}));
    SDL_JoystickClose(second);
}

// A radio transmitter is a plain joystick to SDL, with no game-controller
// mapping: it must still be listed, with its own axis numbering, come and go
// with the plug, and a game controller must show up as a joystick too.
TEST_F(SdlInputWorld, PlainJoysticksAreListedWithTheirRawAxes) {
    if (!isControllerReady) GTEST_SKIP() << "no joystick support here: " << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = 8;
    desc.nbuttons = 2;
    desc.name = "Radio TX";
    const int radioIndex = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(radioIndex, 0) << SDL_GetError();
    virtualPads.push_back(radioIndex);
    pump();
    SDL_Joystick* radio = SDL_JoystickOpen(radioIndex);
    SDL_Joystick* pad = plugVirtualPad("Pad One");
    // An SDL game controller has six axes, 0 to 5, so axis 6 can only be reached through the raw
    // numbering.
    SDL_JoystickSetVirtualAxis(radio, 6, 16384);
    SDL_JoystickSetVirtualAxis(radio, 1, -32768);
    pump();
    stepFrames(1);

    const std::vector<RawJoystick>& joysticks = input->joysticks();
    ASSERT_EQ(joysticks.size(), 2u);
    EXPECT_EQ(joysticks[0].name, "Radio TX");
    EXPECT_EQ(joysticks[0].controllerSlot, -1);
    // SDL's joystick GUID has 16 bytes, written as 32 hexadecimal digits.
    EXPECT_EQ(joysticks[0].guid.size(), 32u);
    ASSERT_EQ(joysticks[0].axes.size(), 8u);
    EXPECT_NEAR(joysticks[0].axes[6], 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(joysticks[0].axes[1], -1);
    EXPECT_EQ(joysticks[1].name, "Pad One");
    EXPECT_EQ(joysticks[1].controllerSlot, 0);
    // Only devices with a controller slot are named here, so the transmitter, whose slot is -1,
    // appears in joysticks() alone.
    EXPECT_EQ(input->joystickNames(), (std::vector<std::string>{"Pad One"}));

    SDL_JoystickClose(radio);
    SDL_JoystickDetachVirtual(radioIndex);
    virtualPads.erase(virtualPads.begin());
    pump();
    stepFrames(1);
    // Unlike the controller slots, this list closes up: the entry of the unplugged device is
    // removed and the pad moves to index 0.
    ASSERT_EQ(input->joysticks().size(), 1u);
    EXPECT_EQ(input->joysticks()[0].name, "Pad One");
    SDL_JoystickClose(pad);
}
