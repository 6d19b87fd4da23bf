/*
 * Translates SDL events into calls on Input. FeedSdlEvent takes one event at a time and maps
 * scancodes, buttons, axes and pointer positions to the game's own keys, ids and units, dropping
 * what has no mapping. InitSdlInput opens the controllers present at the start, while OpenPad and
 * ClosePad follow later plugging and unplugging. One shared SdlState holds what must outlive an
 * event: open controllers, finger ids, the mouse button and the window's pixel scale.
 * ShutdownSdlInput closes controllers, so it must run while SDL is still up.
 */
#include "platform/input/sdl_input.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/log/log.h"

namespace vd {
namespace {

constexpr float kStandardGravity = 9.80665f;

struct SdlState {
    // Keyed by instance id, which stays with a controller while it is connected; device indices
    // shift as others come and go. The map owns the handles, which ClosePad and ShutdownSdlInput
    // close.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    // Platform finger ids are large and per device; the game sees small ids from 1 (0 is the
    // mouse), reused once a finger lifts, as a phone reports them.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    // Makes motion a drag only between a left press and its release, and lets a release without a
    // seen press be ignored.
    bool mouseDown = false;
    // Drawable pixels per window point, updated by size events and 1 until then.
    float pixelsPerPointX = 1, pixelsPerPointY = 1;
};

SdlState& State() {
    static SdlState s;
    return s;
}

Key KeyFromScancode(SDL_Scancode s) {
    // The offsets work because SDL numbers each of these three runs without gaps and Key lists
    // them in the same order: SDL_SCANCODE_3 is 2 past SDL_SCANCODE_1, giving Alpha1 + 2 = Alpha3.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9 while Key has Alpha0 before Alpha1, so 0 cannot join the range
        // above.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        default: return Key::Unknown;
    }
}

void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // A controller can be offered twice, by the loop in InitSdlInput and by its device-added
    // event. SDL counts the opens, so this close gives back only the extra one and the stored
    // handle stays valid.
    if (State().pads.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    State().pads[id] = pad;
    // SDL sends no sensor events for a controller until the sensor is switched on.
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL)) SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
    Input::SetGamepadCount(static_cast<int>(State().pads.size()));
    // SDL may have no name for it, and a null pointer must not reach std::string.
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void ClosePad(SDL_JoystickID id) {
    auto it = State().pads.find(id);
    if (it == State().pads.end()) return;
    SDL_GameControllerClose(it->second);
    State().pads.erase(it);
    Input::SetGamepadCount(static_cast<int>(State().pads.size()));
    // A sensor that left with its controller must not hold the tilt where it was.
    bool sensorLeft = false;
    // Runs after the erase, so only the remaining controllers are asked.
    for (auto& [other, pad] : State().pads) sensorLeft = sensorLeft || SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL);
    if (!sensorLeft) Input::ClearSensorAcceleration();
    // The releases go through SetGamepadButton, so an Escape held down by B or Back is let go as
    // well.
    if (State().pads.empty()) {
        // Nothing may stay held by a controller that is gone.
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) Input::SetGamepadButton(static_cast<GamepadButton>(b), false);
        for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) Input::SetGamepadAxis(static_cast<GamepadAxis>(a), 0);
    }
    Log::Info("Gamepad disconnected");
}

std::optional<GamepadButton> PadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        // A button the game has no name for yields nullopt, and FeedSdlEvent then drops the event.
        default: return std::nullopt;
    }
}

Vec2 MousePixels(int x, int y) {
    const SdlState& s = State();
    // SDL counts window points from the top left, the game pixels from the bottom left. With a
    // scale of 2 and a screen 1440 pixels high, y = 100 becomes 1440 - 200 = 1240.
    return {x * s.pixelsPerPointX, Input::screenHeight() - y * s.pixelsPerPointY};
}

}  // namespace

void InitSdlInput() {
    // A failure costs only the controllers: keys, mouse and touches still work through
    // FeedSdlEvent.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log::Warning(std::string("Gamepads unavailable: ") + SDL_GetError());
        return;
    }
    SDL_GameControllerEventState(SDL_ENABLE);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

void ShutdownSdlInput() {
    for (auto& [id, pad] : State().pads) SDL_GameControllerClose(pad);
    State().pads.clear();
    Input::SetGamepadCount(0);
}

void FeedSdlEvent(const SDL_Event& e) {
    SdlState& s = State();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = KeyFromScancode(e.key.keysym.scancode);
            if (k == Key::Unknown) break;
            // Repeats of a held key only add typed entries for text fields. SetKey would drop
            // them, since the held state does not change.
            if (e.type == SDL_KEYDOWN && e.key.repeat) Input::RepeatKey(k);
            else Input::SetKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can imitate a mouse from touches under this id. The finger events report those
            // touches already, so taking both would show one finger twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            s.mouseDown = true;
            Input::TouchDown(0, MousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::NoteActivity();  // a hovering pointer is someone at the screen
            if (!s.mouseDown) break;
            Input::TouchMove(0, MousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !s.mouseDown) break;
            s.mouseDown = false;
            Input::TouchUp(0, MousePixels(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            // Finger positions are fractions of the window with y pointing down: on a 1280 by 720
            // screen (0.25, 0.25) becomes (320, 540).
            Vec2 p{e.tfinger.x * Input::screenWidth(), (1.0f - e.tfinger.y) * Input::screenHeight()};
            if (e.type == SDL_FINGERDOWN) {
                int id = 1;
                // Finds the lowest free id: with 1 and 3 in use, 1 is refused and 2 is kept. The
                // break skips the loop's ++id, which would otherwise step past the free id.
                for (bool taken = true; taken; ++id) {
                    taken = false;
                    for (auto& [k, v] : s.fingers) taken = taken || v == id;
                    if (!taken) break;
                }
                s.fingers[key] = id;
                Input::TouchDown(id, p);
                break;
            }
            auto it = s.fingers.find(key);
            // A finger whose down was not seen has no id, so its moves and its lift are ignored.
            if (it == s.fingers.end()) break;
            if (e.type == SDL_FINGERMOTION) {
                Input::TouchMove(it->second, p);
            } else {
                Input::TouchUp(it->second, p);
                // Frees the small id for the next finger; TouchUp still needs it, so the erase
                // comes last.
                s.fingers.erase(it);
            }
            break;
        }
        // The field means a device index here but an instance id on removal, which is what the
        // pads map is keyed by.
        case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = PadButton(e.cbutton.button)) {
                bool held = e.type == SDL_CONTROLLERBUTTONDOWN;
                Input::SetGamepadButton(*b, held);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Scales the signed 16-bit value to about -1..1. The lowest, -32768, comes out just
            // below -1 and SetGamepadAxis clamps it.
            float v = e.caxis.value / 32767.0f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: Input::SetGamepadAxis(GamepadAxis::LeftX, v); break;
                // SDL counts a stick pushed down as positive and the game counts up as positive,
                // so both Y axes are negated.
                case SDL_CONTROLLER_AXIS_LEFTY: Input::SetGamepadAxis(GamepadAxis::LeftY, -v); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: Input::SetGamepadAxis(GamepadAxis::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: Input::SetGamepadAxis(GamepadAxis::RightY, -v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::SetGamepadAxis(GamepadAxis::LeftTrigger, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::SetGamepadAxis(GamepadAxis::RightTrigger, v); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERSENSORUPDATE:
            // A controller at rest and level reports about (0, 9.80665, 0), which becomes (0, 0,
            // -1), the same as a phone lying flat.
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
                // The controller reports the push against gravity in m/s^2 (y up, z towards the
                // player); the game reads gravity in g the way a phone lying flat does.
                Input::SetSensorAcceleration(
                    {-e.csensor.data[0] / kStandardGravity, -e.csensor.data[2] / kStandardGravity, -e.csensor.data[1] / kStandardGravity});
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
                // The size in points stands in for the drawable size when the window is not found,
                // which makes the scale 1.
                int pw = e.window.data1, ph = e.window.data2;
                if (w) SDL_GL_GetDrawableSize(w, &pw, &ph);
                // Keeps a zero size out of the divisions; the last scale then stays. A 1280 by 720
                // window with a 2560 by 1440 drawable gives 2 for both axes.
                if (e.window.data1 > 0 && e.window.data2 > 0) {
                    s.pixelsPerPointX = static_cast<float>(pw) / e.window.data1;
                    s.pixelsPerPointY = static_cast<float>(ph) / e.window.data2;
                }
                Input::SetScreenSize(pw, ph);
            }
            break;
        default: break;
    }
}

}  // namespace vd
