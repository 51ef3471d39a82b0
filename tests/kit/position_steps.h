#pragma once

#include "kit/kit.h"

namespace kit {

// What a foreman does in the position dialog ("Заведение новой позиции (11)"),
// named as he would say it, so that a test reads as his actions.
class PositionDialog {
public:
    explicit PositionDialog(ModalScript& modals) : modals_(modals) { }

    void pickWorker(const QString& fio);                         // "..." beside "ФИО"
    void pickOperation(int operation);                           // "..." beside "Операция"
    void addHelper(const QString& fio, const QString& hours);    // "Добавить", then his hours
    void typeQuantity(const QString& text);                      // "Кол-во"
    void typeDefects(const QString& text);                       // "Брак"
    void typeColour(const QString& text);                        // a painting operation's colour
    void typeHours(const QString& text);                         // "Время"
    void leaveHours();                                           // moves on from "Время"
    void save();                                                 // "Запись"
    void next();                                                 // "Новый"
    void leave();                                                // "Выход"
    void saveHelpers();                                          // "Сохранить" under the helpers

private:
    ModalScript& modals_;
};

}   // namespace kit
