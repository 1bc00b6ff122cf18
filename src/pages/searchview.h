#pragma once
// What a search page shows of its kind's runs: the progress wheel, the status
// text and Search Now, fed by the program's SearchCentre with the state of the
// shown account.
#include "program/searchcentre.h"

class PictureButton;
class ProgressWheel;
class QLabel;

SearchCentre::View searchView(ProgressWheel *wheel, QLabel *status, PictureButton *start);
