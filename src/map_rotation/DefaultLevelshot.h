#pragma once
// The picture the map picker shows for a map without a levelshot, drawn at run time.
#include <QPixmap>

QPixmap DefaultLevelshot();
