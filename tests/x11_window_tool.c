/*
    A small X11 tool for the standalone program's window test.

        x11_window_tool prepare                  creates the close-protocol atoms that
                                                 a window manager would have made; on a
                                                 bare display JUCE only takes part in
                                                 the protocol when they exist at start
        x11_window_tool wait <title> <seconds>   waits until a mapped window with
                                                 this title exists; 0 when it does
        x11_window_tool close <title>            asks every window with this title
                                                 to close, as a window manager's
                                                 close button does (WM_DELETE_WINDOW)
*/
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* The title as WM_NAME or _NET_WM_NAME, in whatever string type it was set. */
static int hasNamedProperty (Display* display, Window window, const char* property, const char* title)
{
    Atom type;
    int format, found = 0;
    unsigned long count, remaining;
    unsigned char* text = NULL;

    if (XGetWindowProperty (display, window, XInternAtom (display, property, False), 0, 1024, False,
                            AnyPropertyType, &type, &format, &count, &remaining, &text) == Success
        && text != NULL)
    {
        found = format == 8 && strlen (title) == count && memcmp (text, title, count) == 0;
        XFree (text);
    }

    return found;
}

static int hasTitle (Display* display, Window window, const char* title)
{
    return hasNamedProperty (display, window, "WM_NAME", title)
        || hasNamedProperty (display, window, "_NET_WM_NAME", title);
}

static int isMapped (Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable;
}

/* Calls `visit` for every window below `parent` with the title; returns the count. */
static int forEachTitled (Display* display, Window parent, const char* title,
                          void (*visit) (Display*, Window))
{
    Window root, ancestor, *children = NULL;
    unsigned int numChildren = 0;
    int count = 0;

    if (! XQueryTree (display, parent, &root, &ancestor, &children, &numChildren))
        return 0;

    for (unsigned int i = 0; i < numChildren; ++i)
    {
        if (hasTitle (display, children[i], title) && isMapped (display, children[i]))
        {
            if (visit != NULL)
                visit (display, children[i]);

            ++count;
        }

        count += forEachTitled (display, children[i], title, visit);
    }

    if (children != NULL)
        XFree (children);

    return count;
}

static void askToClose (Display* display, Window window)
{
    XEvent event;
    memset (&event, 0, sizeof (event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
}

int main (int argc, char** argv)
{
    if (argc < 3 && ! (argc == 2 && strcmp (argv[1], "prepare") == 0))
    {
        fprintf (stderr, "usage: %s prepare | wait <title> <seconds> | close <title>\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);

    if (display == NULL)
    {
        fprintf (stderr, "no X display\n");
        return 2;
    }

    const char* title = argc > 2 ? argv[2] : "";
    int result = 1;

    if (strcmp (argv[1], "prepare") == 0)
    {
        XInternAtom (display, "WM_PROTOCOLS", False);
        XInternAtom (display, "WM_DELETE_WINDOW", False);
        XSync (display, False);
        XCloseDisplay (display);
        return 0;
    }

    if (strcmp (argv[1], "wait") == 0)
    {
        const time_t giveUpAt = time (NULL) + (argc > 3 ? atoi (argv[3]) : 30);

        while (time (NULL) <= giveUpAt)
        {
            if (forEachTitled (display, DefaultRootWindow (display), title, NULL) > 0)
            {
                result = 0;
                break;
            }

            usleep (100 * 1000);
        }
    }
    else if (strcmp (argv[1], "close") == 0)
    {
        result = forEachTitled (display, DefaultRootWindow (display), title, askToClose) > 0 ? 0 : 1;
        XSync (display, False);
    }

    if (result != 0)
        fprintf (stderr, "no window titled \"%s\"\n", title);

    XCloseDisplay (display);
    return result;
}
