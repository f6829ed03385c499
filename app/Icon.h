// The program's icon: an open matchbox holding coloured beads, drawn in code so that the
// window and the installed icon file are the same picture.
#pragma once

#include <QImage>

QImage DrawBeadloreIcon(int size);
