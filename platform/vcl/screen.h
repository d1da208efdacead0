// The class library's Screen object: the size of the primary screen, used to
// centre the touch dialogs. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

class TScreen
{
public:
    // Primary screen size in pixels (1024 x 768 when there is no screen).
    int Width() const;
    int Height() const;
};

extern TScreen* Screen;
