#pragma once

#include "core/class/status_request.h"
#include "widget/general/status_animation.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

// Wraps a screen's content and shows its controller's request status on top of it: the
// content always stays underneath, unchanged, with at most one layer above it. The
// screen sets the status again whenever its controller asks it to rebuild.
class StatusOverlay : public QWidget {
    Q_OBJECT
public:
    // What lies on top of the content.
    enum class Layer { none, dimmed, noDataBlock };

    StatusRequest statusRequest() const { return m_status; }
    void setStatusRequest(StatusRequest status);
    QWidget *content() const { return m_content; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    Layer layer() const { return m_layerKind; }
    // The top layer's widget, nullptr when there is none.
    QWidget *layerWidget() const { return m_layer; }
    // The animation of the top layer, nullptr when there is none.
    StatusAnimation *animation() const { return m_animation; }
    // The no-data text, nullptr unless the no-data block shows.
    QLabel *noDataLabel() const { return m_label; }

    // A read that failed says so over the content, never as a list with no records; with
    // a way to read again when the screen gives one.
    void setReadAgain(std::function<void()> readAgain);
    // The failure's text and its button, nullptr unless a failed read shows.
    QLabel *failureLabel() const { return m_failureLabel; }
    QPushButton *readAgainButton() const { return m_readAgain; }

    static constexpr int kDimmedAnimationSide = 250;
    static constexpr int kNoDataAnimationSide = 150;
    static constexpr int kNoDataTop = 150;

protected:
    StatusOverlay(StatusRequest status, QWidget *content, QWidget *parent);
    // The layer a status adds, and the animation it shows.
    virtual std::optional<std::pair<Layer, StatusAnimation::Kind>> layerFor(StatusRequest status) const = 0;
    // Builds the first layer; derived constructors call it once their table is usable.
    void rebuild();
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLayer();
    void retranslate();

    StatusRequest m_status;
    QWidget *m_content;
    Layer m_layerKind = Layer::none;
    QPointer<QWidget> m_layer;
    QPointer<StatusAnimation> m_animation;
    QPointer<QLabel> m_label;
    QPointer<QScrollArea> m_scroll;
    QPointer<QLabel> m_failureLabel;
    QPointer<QPushButton> m_readAgain;
    std::function<void()> m_readAgainAction;
};

// The overlay of list, table, report and form screens.
class HandlingDataView : public StatusOverlay {
    Q_OBJECT
public:
    HandlingDataView(StatusRequest statusRequest, QWidget *content, QWidget *parent = nullptr);

protected:
    std::optional<std::pair<Layer, StatusAnimation::Kind>> layerFor(StatusRequest status) const override;
};
