/*
    A small X11 tool for the tests that show the standalone program's window.

        x11_window_tool prepare                  creates the close-protocol atoms that
                                                 a window manager would have made; on a
                                                 bare display JUCE only takes part in
                                                 the protocol when they exist at start
        x11_window_tool wait <title> <seconds> [pid]
                                                 waits until a mapped window with this
                                                 title exists (when a process ID is
                                                 given, one whose _NET_WM_PID names it);
                                                 0 when it does
        x11_window_tool close <title> <seconds>  waits until a mapped window with this
                                                 title exists, then asks every such
                                                 window to close, as a window manager's
                                                 close button does (WM_DELETE_WINDOW)
        x11_window_tool wake <title> <pid>       sends every mapped window with this title
                                                 of that process a client message of a
                                                 type no program handles (_TAVIK_WAKE),
                                                 once; 0 whether or not one was found

    Windows come and go while the tool walks the tree (Wine makes and destroys
    many while it starts), so a window that one request lists may be gone by
    the next request about it. Such windows are passed over; any other X
    error ends the tool with exit code 2. A wait fails only at its deadline.
*/
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Atom wmName, netWmName, netWmPid, wmProtocols, wmDeleteWindow, tavikWake;

/* BadWindow and BadDrawable name a window that no longer exists: every window
   the tool asks about was listed by the server a moment before. */
static int onXError (Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;

    char text[256];
    XGetErrorText (display, error->error_code, text, sizeof (text));
    fprintf (stderr, "X error: %s (request %d, resource 0x%lx)\n", text, error->request_code, error->resourceid);
    exit (2);
}

static double secondsNow (void)
{
    struct timespec now;
    clock_gettime (CLOCK_MONOTONIC, &now);
    return (double) now.tv_sec + (double) now.tv_nsec / 1e9;
}

/* The title as WM_NAME or _NET_WM_NAME, in whatever string type it was set. */
static int hasNamedProperty (Display* display, Window window, Atom property, const char* title)
{
    Atom type;
    int format, found = 0;
    unsigned long count, remaining;
    unsigned char* text = NULL;

    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType,
                            &type, &format, &count, &remaining, &text) == Success
        && text != NULL)
    {
        found = format == 8 && strlen (title) == count && memcmp (text, title, count) == 0;
        XFree (text);
    }

    return found;
}

static int hasTitle (Display* display, Window window, const char* title)
{
    return hasNamedProperty (display, window, wmName, title)
        || hasNamedProperty (display, window, netWmName, title);
}

/* The window's _NET_WM_PID, or 0 when it has none (or is gone). */
static unsigned long processOf (Display* display, Window window)
{
    Atom type;
    int format;
    unsigned long count, remaining, pid = 0;
    unsigned char* data = NULL;

    if (XGetWindowProperty (display, window, netWmPid, 0, 1, False, XA_CARDINAL,
                            &type, &format, &count, &remaining, &data) == Success
        && data != NULL)
    {
        if (format == 32 && count == 1)
            pid = *(unsigned long*) data;

        XFree (data);
    }

    return pid;
}

static int isMapped (Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable;
}

/* Calls `visit` for every mapped window below `parent` with the title (and,
   when `pid` is not 0, of that process); returns their count. */
static int forEachTitled (Display* display, Window parent, const char* title, unsigned long pid,
                          void (*visit) (Display*, Window))
{
    Window root, ancestor, *children = NULL;
    unsigned int numChildren = 0;
    int count = 0;

    if (! XQueryTree (display, parent, &root, &ancestor, &children, &numChildren))
        return 0;

    for (unsigned int i = 0; i < numChildren; ++i)
    {
        if (hasTitle (display, children[i], title)
            && (pid == 0 || processOf (display, children[i]) == pid)
            && isMapped (display, children[i]))
        {
            if (visit != NULL)
                visit (display, children[i]);

            ++count;
        }

        count += forEachTitled (display, children[i], title, pid, visit);
    }

    if (children != NULL)
        XFree (children);

    return count;
}

/* A client message sent with no event mask goes to the client that made the window. */
static void sendClientMessage (Display* display, Window window, Atom type, long first)
{
    XEvent event;
    memset (&event, 0, sizeof (event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
}

static void askToClose (Display* display, Window window)
{
    sendClientMessage (display, window, wmProtocols, (long) wmDeleteWindow);
}

static void wake (Display* display, Window window)
{
    sendClientMessage (display, window, tavikWake, 0);
}

/* Polls until a matching window exists; visits the windows found then. */
static int waitForTitled (Display* display, const char* title, unsigned long pid, double seconds,
                          void (*visit) (Display*, Window))
{
    const double giveUpAt = secondsNow() + seconds;

    for (;;)
    {
        if (forEachTitled (display, DefaultRootWindow (display), title, pid, visit) > 0)
            return 1;

        if (secondsNow() > giveUpAt)
            return 0;

        usleep (100 * 1000);
    }
}

int main (int argc, char** argv)
{
    const int isPrepare = argc == 2 && strcmp (argv[1], "prepare") == 0;
    const int isWait = (argc == 4 || argc == 5) && strcmp (argv[1], "wait") == 0;
    const int isClose = argc == 4 && strcmp (argv[1], "close") == 0;
    const int isWake = argc == 4 && strcmp (argv[1], "wake") == 0;

    if (! (isPrepare || isWait || isClose || isWake))
    {
        fprintf (stderr, "usage: %s prepare | wait <title> <seconds> [pid] | close <title> <seconds> | wake <title> <pid>\n",
                 argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);

    if (display == NULL)
    {
        fprintf (stderr, "no X display\n");
        return 2;
    }

    XSetErrorHandler (onXError);
    wmName = XInternAtom (display, "WM_NAME", False);
    netWmName = XInternAtom (display, "_NET_WM_NAME", False);
    netWmPid = XInternAtom (display, "_NET_WM_PID", False);
    wmProtocols = XInternAtom (display, "WM_PROTOCOLS", False);
    wmDeleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    tavikWake = XInternAtom (display, "_TAVIK_WAKE", False);

    int result = 0;

    if (isWake)
        forEachTitled (display, DefaultRootWindow (display), argv[2], strtoul (argv[3], NULL, 10), wake);
    else if (! isPrepare)
    {
        const char* title = argv[2];
        const double seconds = atof (argv[3]);
        const unsigned long pid = argc == 5 ? strtoul (argv[4], NULL, 10) : 0;

        result = waitForTitled (display, title, pid, seconds, isClose ? askToClose : NULL) ? 0 : 1;

        if (result != 0)
            fprintf (stderr, "no window titled \"%s\"%s%s within %s s\n", title,
                     pid != 0 ? " of process " : "", pid != 0 ? argv[4] : "", argv[3]);
    }

    XSync (display, False);
    XCloseDisplay (display);
    return result;
}
