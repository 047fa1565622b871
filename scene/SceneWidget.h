// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace lumtaris {

class Scene;

// Shows the scene picture Image2 1:1 at its top-left corner; painting only
// copies the picture, the scene draws into it. The component is 780 x 481
// while the picture has 479 rows: the last two show the page behind.
class SceneWidget : public QWidget {
    Q_OBJECT

public:
    explicit SceneWidget(Scene& scene, QWidget* parent = nullptr);
    ~SceneWidget() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Scene& scene_;
};

} // namespace lumtaris
