/* A C host: both public headers compile as C, and their names link and run.
 * scripts/check_install.sh builds it against the installed copy with strict warnings. */

#include <korvex/hox.h>
#include <korvex/vi.h>

#include <stdio.h>
#include <string.h>

enum { WIDTH = 320, HEIGHT = 240, FRAMES = 3 };

int main(void) {
    static unsigned char grey[WIDTH * HEIGHT];
    memset(grey, 128, sizeof(grey));

    HOX_Init(WIDTH, HEIGHT);
    HOX_SetCameraFlip(false);
    for (int i = 0; i < FRAMES; ++i) {
        HOX_ProcessFrame(grey);
    }
    int left = -1, top = -1, right = -1, bottom = -1;
    HOX_GetResultRect(&left, &top, &right, &bottom);
    bool flip = true;
    HOX_GetFlipState(&flip);
    const char* gesture = NULL;
    const int hasGesture = VI_GetGesture(&gesture, 0);
    HOX_Release();

    /* A grey frame holds no palm; the rectangle of a frame without one is empty. */
    if (HOX_GetGestureInt() || left != right || top != bottom || flip || hasGesture ||
        strcmp(gesture, "") != 0 || VI_GetEngineInfo_() == NULL) {
        fprintf(stderr, "PublicHeadersInC: unexpected results\n");
        return 1;
    }
    printf("Both headers work from C; %s.\n", HOX_GetVersion());
    return 0;
}
