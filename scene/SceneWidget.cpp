// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/SceneWidget.h"

#include "scene/Scene.h"

#include <QPaintEvent>
#include <QPainter>

namespace lumtaris {

// Each change the scene reports schedules a repaint of just the changed rectangle, which
// paintEvent later copies from Image2.
SceneWidget::SceneWidget(Scene& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
    setObjectName(QStringLiteral("Image2"));
    setFixedSize(Scene::kSceneWidth, 481);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    scene_.Changed = [this] { update(scene_.TakeChangedRect()); };
}

SceneWidget::~SceneWidget() {
    // The callback holds this widget's pointer, so the scene must still exist here and drop it.
    scene_.Changed = nullptr;
}

void SceneWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), scene_.Image2(), event->rect());
}

} // namespace lumtaris
