// The application object: the program's entry from its host. The launch sets the frame rate
// and runs the splash first; going to the background stops the frame loop and the audio, and
// coming back starts both again and, when a table was running, drops the connection and brings
// the hub's login screen back at once, which signs in again. That road is a phone's, whose
// system takes the sockets away; a desktop keeps them, so a minimised window only slows the frame
// loop (the messages are still polled, the keep-alives sent) and pauses the sounds, and restoring
// it signs in again only when the connection was really lost meanwhile. Main thread only.
#pragma once

class Application {
public:
    // The design (800 x 480, stretched to the window: the stage's view does the stretching).
    static constexpr int kDesignWidth = 800;
    static constexpr int kDesignHeight = 480;
    // 40 frames a second.
    static constexpr double kFrameInterval = 0.025;

    // The launch: the frame interval, then the splash as the first scene; true.
    bool launch();
    // The frame loop stops and every sound pauses.
    void enterBackground();
    // The frame loop and the sounds resume; at the next frame, a running scene other than the
    // hub (a table) gives way to a new hub on the login screen, without a transition.
    void enterForeground();

    // The desktop's minimise: every sound pauses; the frame loop goes on (the window slows it).
    void minimise();
    // The desktop's restore: the sounds resume; when a table was running and its connection was
    // lost meanwhile, at the next frame the hub's login screen comes back and signs in again, as
    // enterForeground() does. Otherwise the screen stands as it is.
    void restore();

private:
    // The posted half of enterForeground().
    static void backFromTable();
};
