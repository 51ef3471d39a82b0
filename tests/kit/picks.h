#pragma once

#include "kit.h"

#include <QPushButton>

// Steps a user takes through the client's pickers: each scripts the modal
// picker to choose the named row, then clicks the button that opens it.
namespace kit {

void pickWorker(ModalScript& modals, QPushButton* opener, const QString& fio);
void pickOperation(ModalScript& modals, QPushButton* opener, int operation);
// The worker list as the helpers' picker (mode 11), then his hours.
void pickWorkerWithHours(ModalScript& modals, QPushButton* opener, const QString& fio, const QString& hours);
void pickGroup(ModalScript& modals, QPushButton* opener, const QString& group);
// The positions of one worker as the basis of a helper's pay.
void pickBasisPositions(ModalScript& modals, QPushButton* opener, const QString& fio);

}   // namespace kit
