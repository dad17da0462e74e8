#pragma once
// The catalogue of stored screen images. Each entry draws its image with
// draw_image: row and col 0 mean the image's stored place, and each is taken
// separately (an image can be moved to another row at its stored column).
// Drawing goes to wherever the image group points (the screen, or the
// off-screen buffer set with Screen::set_image_target).

#include "screen/screen.h"

namespace varnel {

void imgtitle(Screen& screen, int row = 0, int col = 0);
void imgstarfield(Screen& screen, int row = 0, int col = 0);
void imglogo(Screen& screen, int row = 0, int col = 0);
void imgframe(Screen& screen, int row = 0, int col = 0);
void imgdateentry(Screen& screen, int row = 0, int col = 0);
void imgdaterange(Screen& screen, int row = 0, int col = 0);
void imgrangekeys(Screen& screen, int row = 0, int col = 0);
void imgsetup(Screen& screen, int row = 0, int col = 0);
void imgsetupus(Screen& screen, int row = 0, int col = 0);
void imgsetupintl(Screen& screen, int row = 0, int col = 0);
void imghelpinput1(Screen& screen, int row = 0, int col = 0);
void imghelpinput2(Screen& screen, int row = 0, int col = 0);
void imghelpinput3(Screen& screen, int row = 0, int col = 0);
void imghelpsetup1(Screen& screen, int row = 0, int col = 0);
void imghelpsetup2(Screen& screen, int row = 0, int col = 0);
void imghelpsetup3(Screen& screen, int row = 0, int col = 0);
void imgdefs1(Screen& screen, int row = 0, int col = 0);
void imgdefs2(Screen& screen, int row = 0, int col = 0);
void imgdefs3(Screen& screen, int row = 0, int col = 0);
void imgresults(Screen& screen, int row = 0, int col = 0);
void imgupallday(Screen& screen, int row = 0, int col = 0);
void imgdownallday(Screen& screen, int row = 0, int col = 0);
void imgdoesnotrise(Screen& screen, int row = 0, int col = 0);
void imgdoesnotset(Screen& screen, int row = 0, int col = 0);
void imgnooccur(Screen& screen, int row = 0, int col = 0);
void imgnoend(Screen& screen, int row = 0, int col = 0);
void imgcolon(Screen& screen, int row = 0, int col = 0);
void imgbarhelp(Screen& screen, int row = 0, int col = 0);
void imgbarcontinue(Screen& screen, int row = 0, int col = 0);
void imgbarstars(Screen& screen, int row = 0, int col = 0);
void imgshortprint(Screen& screen, int row = 0, int col = 0);
void imglongprint(Screen& screen, int row = 0, int col = 0);
void imgstars13(Screen& screen, int row = 0, int col = 0);
void imgpause(Screen& screen, int row = 0, int col = 0);
void imgstars29(Screen& screen, int row = 0, int col = 0);
void imgmsgbox(Screen& screen, int row = 0, int col = 0);

}  // namespace varnel
