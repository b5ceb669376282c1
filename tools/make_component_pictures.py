# Draws the catalogue pictures: one flat style, 1.5 px strokes, greys and the accent.
import os, math
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'components', 'pictures')
G1, G2, G3, G4, W, A = '#666666', '#999999', '#CCCCCC', '#EEEEEE', '#FFFFFF', '#41C7D6'
SW = 1.5

def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
            'fill="none" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round">\n%s\n</svg>\n'
            % (w, h, w, h, SW, body))

def rect(x, y, w, h, stroke=G1, fill='none', r=0, extra=''):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" stroke="%s" fill="%s"%s/>' % (x, y, w, h, r, stroke, fill, extra)
def box(x, y, w, h, fill, r=0):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="none"/>' % (x, y, w, h, r, fill)
def line(x1, y1, x2, y2, stroke=G1, extra=''):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s"%s/>' % (x1, y1, x2, y2, stroke, extra)
def circle(cx, cy, r, stroke=G1, fill='none'):
    return '<circle cx="%g" cy="%g" r="%g" stroke="%s" fill="%s"/>' % (cx, cy, r, stroke, fill)
def path(d, stroke=G1, fill='none', extra=''):
    return '<path d="%s" stroke="%s" fill="%s"%s/>' % (d, stroke, fill, extra)
def dot(cx, cy, r, fill):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="none"/>' % (cx, cy, r, fill)
def text_bars(x, y, w, n=1, gap=5, color=G2):
    return ''.join(line(x, y + i * gap, x + (w if i < n - 1 or n == 1 else w * 0.6), y + i * gap, color) for i in range(n))
def star(cx, cy, r, fill=A):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append('%.2f,%.2f' % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return '<polygon points="%s" fill="%s" stroke="none"/>' % (' '.join(pts), fill)
def chevron_down(cx, cy, s=3, stroke=G1):
    return path('M%g %g L%g %g L%g %g' % (cx - s, cy - s / 2, cx, cy + s / 2, cx + s, cy - s / 2), stroke)
def chevron_right(cx, cy, s=3, stroke=G1):
    return path('M%g %g L%g %g L%g %g' % (cx - s / 2, cy - s, cx + s / 2, cy, cx - s / 2, cy + s), stroke)
def chevron_left(cx, cy, s=3, stroke=G1):
    return path('M%g %g L%g %g L%g %g' % (cx + s / 2, cy - s, cx - s / 2, cy, cx + s / 2, cy + s), stroke)
def check(x, y, s, stroke=A):
    return path('M%g %g L%g %g L%g %g' % (x, y + s * 0.5, x + s * 0.4, y + s * 0.9, x + s, y), stroke)
def person(cx, cy, s, fill=G2):
    return dot(cx, cy - s * 0.35, s * 0.28, fill) + path(
        'M%g %g Q%g %g %g %g Z' % (cx - s * 0.55, cy + s * 0.6, cx, cy - s * 0.25, cx + s * 0.55, cy + s * 0.6), 'none', fill)
def mountain(x, y, w, h):
    return (path('M%g %g L%g %g L%g %g L%g %g L%g %g Z' % (x, y + h, x + w * 0.35, y + h * 0.45, x + w * 0.55, y + h * 0.7,
                                                         x + w * 0.75, y + h * 0.35, x + w, y + h), 'none', G3)
            + dot(x + w * 0.25, y + h * 0.25, min(w, h) * 0.1, A))
def clock(cx, cy, r, hand=A):
    return circle(cx, cy, r) + line(cx, cy, cx, cy - r * 0.65, hand) + line(cx, cy, cx + r * 0.45, cy, G1)
def device(x, y, w, h, r, screen):
    sx, sy, sw, sh = screen
    return rect(x, y, w, h, G1, W, r) + rect(sx, sy, sw, sh, G2, G4)

# ---- Thumbnails (48 x 48) ----
T = {}
def t(name, body):
    T[name] = body

t('button', rect(6, 15, 36, 18, G1, W, 4) + line(16, 24, 32, 24, G2))
t('label', line(8, 20, 40, 20, G1) + line(8, 28, 30, 28, G2))
t('textarea', rect(6, 8, 36, 32, G1, W) + text_bars(11, 15, 26, 4, 6))
t('shape', rect(8, 10, 32, 28, G1, G4))
t('circle', circle(24, 24, 16, G1, G4))
t('triangle', path('M24 8 L41 38 L7 38 Z', G1, G4))
t('line', line(8, 38, 40, 10, G1) + dot(8, 38, 2.5, A) + dot(40, 10, 2.5, A))
t('icon', star(24, 24, 15))
t('iconlabel', star(24, 19, 11) + line(14, 38, 34, 38, G2))
t('iconlabel2', star(24, 19, 11) + line(14, 38, 34, 38, G2) + dot(35, 11, 3, A))
t('image', rect(6, 9, 36, 30, G1, W) + mountain(9, 14, 30, 22))
t('gif', rect(6, 9, 36, 30, G1, W) + path('M20 16 L31 24 L20 32 Z', 'none', A))
t('textinput', rect(6, 16, 36, 16, G1, W) + line(11, 20, 11, 28, A))
t('textfield', line(6, 32, 42, 32, G1) + line(9, 24, 9, 29, A) + line(13, 27, 30, 27, G2))
t('labeltextinput', line(4, 24, 14, 24, G2) + rect(17, 16, 27, 16, G1, W) + line(21, 20, 21, 28, A))
t('topfield', rect(8, 6, 32, 36, G2, W, 3) + box(9, 7, 30, 10, A, 2))
t('bottomfield', rect(8, 6, 32, 36, G2, W, 3) + box(9, 31, 30, 10, A, 2))
t('hotspot', rect(7, 9, 34, 30, A, 'none', 2, ' stroke-dasharray="4 3"') + path('M22 20 L22 34 L26 30 L30 37 L32 36 L28 29 L33 29 Z', G1, W))
t('hrule', line(6, 24, 42, 24, G1))
t('vrule', line(24, 6, 24, 42, G1))
t('checkbox', rect(7, 17, 14, 14, G1, W, 2) + check(9.5, 20, 9) + line(25, 24, 41, 24, G2))
t('checkboxgroup', ''.join(rect(7, y, 10, 10, G1, W, 2) + line(21, y + 5, 40, y + 5, G2) for y in (8, 19, 30)) + check(8.5, 10, 7))
t('radiobutton', circle(14, 24, 7, G1, W) + dot(14, 24, 3.5, A) + line(25, 24, 41, 24, G2))
t('radiobuttongroup', ''.join(circle(12, y + 5, 5, G1, W) + line(21, y + 5, 40, y + 5, G2) for y in (8, 19, 30)) + dot(12, 13, 2.5, A))
t('combobox', rect(6, 16, 36, 16, G1, W) + line(10, 24, 24, 24, G2) + line(32, 16, 32, 32, G3) + chevron_down(37, 24))
t('compositecombobox', rect(6, 10, 36, 14, G1, W) + chevron_down(37, 17) + rect(6, 24, 36, 16, G2, G4) + text_bars(10, 29, 20, 2, 6))
t('form', rect(7, 5, 34, 38, G1, W) + rect(11, 10, 26, 7, G2) + rect(11, 20, 26, 7, G2) + box(24, 32, 13, 6, A, 2))
t('list', rect(8, 6, 32, 36, G1, W) + box(9, 16, 30, 10, G4) + ''.join(line(12, y, 34, y, G2) for y in (11, 21, 31, 37)))
t('buttonbar', rect(4, 17, 40, 14, G1, W, 3) + line(17, 17, 17, 31) + line(31, 17, 31, 31) + box(4.75, 17.75, 11.5, 12.5, A, 2))
t('menu', rect(9, 6, 30, 36, G1, W) + box(10, 15, 28, 8, G4) + ''.join(line(13, y, 33, y, G2) for y in (11, 19, 27, 36)) + line(10, 31, 38, 31, G3))
t('menubar', rect(4, 16, 40, 14, G1, W) + ''.join(line(x, 23, x + 7, 23, G2) for x in (8, 20, 32)) + line(8, 34, 15, 34, A))
t('tooltip', path('M8 10 H40 V30 H22 L16 37 V30 H8 Z', G1, W) + line(13, 20, 35, 20, G2))
t('numericstepper', rect(8, 15, 32, 18, G1, W) + line(30, 15, 30, 33) + path('M32 22 L35 19 L38 22', G1) + path('M32 26 L35 29 L38 26', G1) + line(12, 24, 22, 24, G2))
t('datetimepicker', rect(4, 16, 40, 16, G1, W) + line(8, 24, 24, 24, G2) + rect(30, 19, 10, 10, A, 'none', 1) + line(30, 22, 40, 22, A))
t('colorpicker', rect(10, 10, 28, 28, G1, W, 2) + box(14, 14, 20, 20, A, 1) + path('M30 34 L36 34 L33 38 Z', 'none', G1))
t('iconbutton', circle(24, 24, 16, G1, W) + star(24, 24, 9))
t('iconbutton2', circle(24, 24, 16, G1, W) + star(24, 24, 9) + dot(36, 12, 3.5, A))
t('hslider', line(6, 24, 42, 24, G2) + line(6, 24, 20, 24, A) + circle(20, 24, 5, G1, W))
t('vslider', line(24, 6, 24, 42, G2) + line(24, 42, 24, 28, A) + circle(24, 28, 5, G1, W))
t('slider', line(6, 24, 42, 24, G2) + line(6, 24, 28, 24, A) + dot(28, 24, 5, A))
t('modalscreen', box(6, 8, 36, 32, '#555555', 2) + rect(14, 16, 20, 16, 'none', W, 2))
t('progressbar', rect(6, 19, 36, 10, G1, W, 2) + box(7.5, 20.5, 20, 7, A, 1))
t('circleprogressbar', circle(24, 24, 14, G3) + path('M24 10 A14 14 0 1 1 10 24', A, 'none', ' stroke-width="3"'))
t('search', rect(5, 15, 38, 18, G1, W, 9) + circle(15, 24, 4) + line(18, 27, 21, 30))
t('alert', rect(6, 8, 36, 32, G1, W, 3) + line(12, 16, 36, 16, G2) + line(12, 21, 30, 21, G2) + line(6, 29, 42, 29, G3) + line(24, 29, 24, 40, G3) + line(31, 35, 37, 35, A))
t('linkbar', ''.join(line(x, 24, x + 8, 24, A) for x in (6, 20, 34)) + line(17, 20, 17, 28, G3) + line(31, 20, 31, 28, G3))
t('link', line(10, 22, 38, 22, A) + line(10, 27, 38, 27, A))
t('breadcrumbs', line(5, 24, 12, 24, A) + chevron_right(17, 24) + line(21, 24, 28, 24, A) + chevron_right(33, 24) + line(37, 24, 43, 24, G2))
t('tree', path('M12 10 V36 M12 20 H20 M12 34 H20 M24 27 V27', G2) + rect(8, 6, 8, 8, G1, W) + line(22, 20, 38, 20, G2) + line(22, 34, 38, 34, G2) + line(18, 10, 38, 10, G1))
t('sitemap', rect(18, 6, 12, 8, G1, W) + path('M24 14 V20 M10 20 H38 M10 20 V26 M24 20 V26 M38 20 V26', G2) + ''.join(rect(x - 5, 26, 10, 8, G1, W) for x in (10, 24, 38)))
def grid(x, y, w, h, cols, rows, header=True):
    b = rect(x, y, w, h, G1, W)
    if header:
        b += box(x + 0.75, y + 0.75, w - 1.5, h / rows - 0.75, G4)
    b += ''.join(line(x + w * i / cols, y, x + w * i / cols, y + h, G3) for i in range(1, cols))
    b += ''.join(line(x, y + h * j / rows, x + w, y + h * j / rows, G3) for j in range(1, rows))
    return b
t('table', grid(6, 10, 36, 28, 3, 4))
t('datagrid', grid(6, 10, 36, 28, 3, 4) + box(7, 24.5, 34, 6, '#E3F7F9'))
t('avatarex2', rect(8, 8, 32, 32, G1, W, 3) + person(24, 26, 18))
t('webcam', rect(8, 8, 32, 32, G1, W) + person(24, 26, 18))
t('avatar_mobile_', circle(24, 24, 16, G1, W) + person(24, 26, 16))
t('bigtitle', box(6, 17, 36, 7, G1, 1) + line(6, 31, 28, 31, G2))
t('subtitle', box(6, 19, 28, 4, G1, 1) + line(6, 29, 36, 29, G2))
t('vsplitter', line(21, 6, 21, 42) + line(27, 6, 27, 42) + ''.join(dot(24, y, 1.2, A) for y in (20, 24, 28)))
t('hsplitter', line(6, 21, 42, 21) + line(6, 27, 42, 27) + ''.join(dot(x, 24, 1.2, A) for x in (20, 24, 28)))
t('groupbox', path('M14 12 H8 V40 H40 V12 H28', G1) + line(16, 12, 26, 12, G2))
t('horizontalscrollbar', rect(4, 18, 40, 12, G1, W) + box(14, 20.5, 16, 7, G2, 2) + chevron_left(8, 24, 2.5) + chevron_right(40, 24, 2.5))
t('verticalscrollbar', rect(18, 4, 12, 40, G1, W) + box(20.5, 14, 7, 16, G2, 2) + path('M21.5 9.5 L24 7 L26.5 9.5', G1) + path('M21.5 38.5 L24 41 L26.5 38.5', G1))
t('pagecontrol', ''.join(dot(x, 24, 3, G3) for x in (12, 30, 36)) + dot(21, 24, 3, G1))
t('pagecontrolex', ''.join(dot(x, 24, 3, G3) for x in (10, 17, 31, 38)) + dot(24, 24, 3, A))
t('tab', path('M6 14 H18 V18 H42 V40 H6 Z', G1, W) + path('M19 18 V14 H30 V18', G2) + box(7, 14.75, 10.5, 3, A))
t('verticaltabbar', rect(16, 6, 26, 36, G1, W) + ''.join(rect(6, y, 10, 9, G2, G4) for y in (6, 16, 26)) + box(6.75, 6.75, 9, 7.5, A))
t('accordion', rect(8, 6, 32, 36, G1, W) + box(9, 7, 30, 7, G4) + line(8, 14, 40, 14, G3) + line(8, 33, 40, 33, G3) + line(8, 38, 40, 38, G3) + chevron_down(34, 10.5, 2))
t('titlewindow', rect(5, 7, 38, 34, G1, W, 2) + box(6, 8, 36, 7, G4) + line(5, 15, 43, 15, G2) + ''.join(dot(x, 11.5, 1.4, G1) for x in (30, 34, 38)))
t('browserwindow', rect(5, 7, 38, 34, G1, W, 2) + line(5, 15, 43, 15, G2) + rect(15, 9.5, 24, 4, A, 'none', 2) + ''.join(dot(x, 11.5, 1.2, G2) for x in (8.5, 11.5)))
t('iphone', device(13, 4, 22, 40, 5, (15.5, 10, 17, 27)) + line(21, 7, 27, 7, G2))
t('iphone2', device(13, 4, 22, 40, 5, (15.5, 10, 17, 27)) + line(21, 7, 27, 7, A))
t('phone', device(13, 4, 22, 40, 3, (15.5, 9, 17, 28)) + line(20, 41, 28, 41, G2))
t('android', device(13, 4, 22, 40, 3, (15.5, 9, 17, 28)) + line(20, 41, 28, 41, A))
t('ipad', device(8, 4, 32, 40, 4, (11, 8, 26, 32)) + dot(24, 42, 1.2, G2))
t('ipad2', device(8, 4, 32, 40, 4, (11, 8, 26, 32)) + dot(24, 42, 1.2, A))
t('tabletpc', device(8, 4, 32, 40, 2, (11, 7, 26, 33)))
t('tabletpc2', device(8, 4, 32, 40, 2, (11, 7, 26, 33)) + line(21, 42, 27, 42, A))
t('tableview', rect(8, 5, 32, 38, G1, W) + ''.join(dot(13, y, 2, A) + line(18, y, 31, y, G2) + chevron_right(35, y, 2) + line(8, y + 6, 40, y + 6, G3) for y in (11, 23, 35)))
t('tabs', rect(4, 14, 40, 20, G1, W) + ''.join(line(x, 24, x + 7, 24, G2) for x in (8, 21, 34)) + line(4, 32.5, 17, 32.5, A, ' stroke-width="3"'))
t('switch', rect(8, 17, 32, 14, G1, A, 7) + dot(33, 24, 5, W))
t('switchios', rect(8, 16, 32, 16, 'none', A, 8) + dot(32, 24, 6, W))
t('scopebar', rect(4, 17, 40, 14, G1, W, 7) + line(17, 17, 17, 31) + line(31, 17, 31, 31) + box(18, 18.5, 12, 11, A))
t('spinner', line(6, 32, 42, 32) + line(10, 25, 26, 25, G2) + path('M34 28 L40 28 L37 31 Z', 'none', G1))
t('alarmicon', path('M16 32 V22 A8 8 0 0 1 32 22 V32 L35 35 H13 Z', G1, W) + line(22, 38, 26, 38) + dot(33, 13, 4, A))
t('alarmicon2', rect(8, 8, 32, 32, G1, W, 6) + path('M18 30 V23 A6 6 0 0 1 30 23 V30 L32 32 H16 Z', G1) + dot(36, 12, 4, A))
t('top_actionbar', rect(4, 14, 40, 20, 'none', G4) + chevron_left(10, 24, 3) + line(15, 24, 28, 24, G1) + ''.join(dot(38, y, 1.2, G1) for y in (20, 24, 28)))
t('contexual_actionbar', rect(4, 14, 40, 20, 'none', G4) + check(8, 20, 8) + ''.join(rect(x, 20, 6, 8, G1, 'none', 1) for x in (24, 32)))
t('control_popover', path('M4 14 H44 V32 H28 L24 37 L20 32 H4 Z', G1, W) + line(17, 14, 17, 32, G3) + line(31, 14, 31, 32, G3) + box(4.75, 14.75, 11.5, 16.5, A))
t('statusbar_android_', box(4, 19, 40, 10, G1) + ''.join(dot(x, 24, 1.5, W) for x in (32, 36, 40)))
t('statusbar_ios_', box(4, 19, 40, 10, G1) + line(17, 24, 31, 24, W) + box(36, 22, 5, 4, W))
t('navigationbar', rect(4, 15, 40, 18, 'none', G4) + chevron_left(10, 24, 3) + line(18, 24, 30, 24, G1) + line(36, 24, 40, 24, A))
t('keyboard', rect(4, 12, 40, 24, G1, G4, 2) + ''.join(box(7 + i * 6.5, 15 + j * 6.5, 5, 5, W, 1) for i in range(6) for j in range(2)) + box(14, 28, 20, 5, W, 1))
t('pointybutton', path('M6 17 H34 L42 24 L34 31 H6 Z', G1, W) + line(12, 24, 28, 24, G2))
t('timepicker', rect(8, 6, 32, 36, G1, W) + box(9, 20, 30, 8, G4) + ''.join(line(14, y, 34, y, G2) for y in (13, 24, 35)) + line(8, 20, 40, 20, A) + line(8, 28, 40, 28, A))
t('timepicker2', circle(24, 24, 17, G1, W) + line(24, 24, 24, 12, A) + line(24, 24, 32, 28) + dot(24, 24, 1.8, G1))
t('letternavigation', ''.join(dot(24, y, 1.5, G2) for y in range(8, 42, 5)) + dot(24, 23, 2, A))
t('quickcontact', rect(10, 4, 28, 40, G1, W, 3) + ''.join(dot(16 + i * 8, 14 + j * 7, 2.2, G2) for i in range(3) for j in range(4)) + dot(24, 41, 0.01, W))
t('stickynote', path('M8 8 H40 V32 L32 40 H8 Z', G1, G4) + path('M40 32 H32 V40', G1) + text_bars(13, 16, 20, 3, 5))
t('arrow', line(9, 39, 37, 11) + path('M27 11 H37 V21', G1))
t('callout', circle(24, 24, 13, 'none', A) + line(20, 20, 24, 18, W) + line(24, 18, 24, 30, W))
t('hcurly', path('M6 30 Q6 24 14 24 H20 Q24 24 24 18 Q24 24 28 24 H34 Q42 24 42 30', G1))
t('vcurly', path('M30 6 Q24 6 24 14 V20 Q24 24 18 24 Q24 24 24 28 V34 Q24 42 30 42', G1))
t('graffiti', path('M7 32 C12 12 18 40 24 22 S34 12 41 28', A, 'none', ' stroke-width="3"'))
t('redx', line(10, 10, 38, 38, A, ' stroke-width="3"') + line(38, 10, 10, 38, A, ' stroke-width="3"'))
t('scratchout', path('M6 34 L14 14 L18 34 L24 14 L28 34 L34 14 L38 34 L42 18', G1))
def qr(x, y, s):
    cell = s / 7.0
    b = ''
    for (i, j) in ((0, 0), (4, 0), (0, 4)):
        b += rect(x + i * cell + 0.75, y + j * cell + 0.75, 3 * cell - 1.5, 3 * cell - 1.5, G1) + box(x + (i + 1) * cell, y + (j + 1) * cell, cell, cell, G1)
    for (i, j) in ((4, 4), (5, 5), (6, 4), (4, 6), (6, 6), (3, 1), (1, 3), (3, 3)):
        b += box(x + i * cell, y + j * cell, cell, cell, G1)
    return b
t('qrcode', qr(7, 7, 34))
t('calendar', rect(7, 8, 34, 32, G1, W) + box(8, 9, 32, 7, A) + ''.join(dot(12 + i * 6, 22 + j * 6, 1.3, G2) for i in range(5) for j in range(3)))
t('volumeslider', path('M6 20 H10 L15 15 V33 L10 28 H6 Z', G1, G4) + line(20, 24, 42, 24, G2) + line(20, 24, 32, 24, A) + dot(32, 24, 3, A))
t('videoplayer', rect(5, 8, 38, 32, G1, W) + box(6, 9, 36, 24, G4) + path('M21 15 L29 21 L21 27 Z', 'none', A) + line(8, 37, 40, 37, G2))
t('media_control', rect(4, 14, 40, 20, G1, W, 3) + path('M10 19 L18 24 L10 29 Z', 'none', A) + box(23, 19, 3, 10, G1) + box(29, 19, 3, 10, G1) + box(36, 20, 5, 8, G2))
def columns(horiz, ex):
    col = A if ex else G2
    b = line(8, 40, 42, 40) + line(8, 40, 8, 6)
    vals = (14, 24, 18, 30)
    for i, v in enumerate(vals):
        if horiz:
            b += box(9, 9 + i * 8, v, 5, col)
        else:
            b += box(12 + i * 8, 40 - v, 5, v, col)
    return b
t('columnchart', columns(False, False))
t('columnchartex', columns(False, True))
t('barchart', columns(True, False))
t('barchartex', columns(True, True))
t('linechart', line(8, 40, 42, 40) + line(8, 40, 8, 6) + path('M10 34 L18 22 L26 28 L34 14 L41 18', G2))
t('linechartex', line(8, 40, 42, 40) + line(8, 40, 8, 6) + path('M10 34 L18 22 L26 28 L34 14 L41 18', A) + ''.join(dot(x, y, 1.8, A) for x, y in ((18, 22), (26, 28), (34, 14))))
t('piechart', circle(24, 24, 16, G1, G4) + path('M24 24 L24 8 A16 16 0 0 1 39 29 Z', G1, G3))
t('piechartex', circle(24, 24, 16, G1, G4) + path('M24 24 L24 8 A16 16 0 0 1 39 29 Z', G1, A))
t('map', path('M6 12 L17 8 L31 12 L42 8 V36 L31 40 L17 36 L6 40 Z', G1, G4) + line(17, 8, 17, 36, G3) + line(31, 12, 31, 40, G3) + path('M24 30 C18 22 19 16 24 16 C29 16 30 22 24 30 Z', 'none', A))
t('coverflow', rect(4, 15, 12, 18, G2, G4) + rect(32, 15, 12, 18, G2, G4) + rect(14, 10, 20, 28, G1, W) + mountain(16, 18, 16, 16))
t('edittoolbar', rect(4, 16, 40, 16, G1, W, 2) + ''.join(rect(x, 19.5, 9, 9, G2, 'none', 1) for x in (7, 19.5, 32)))
t('formattingtoolbar', rect(4, 16, 40, 16, G1, W, 2) + box(8, 20, 3, 8, G1) + line(17, 20, 14, 28) + line(21, 28, 27, 28) + line(21, 20, 21, 26) + line(27, 20, 27, 26) + line(33, 24, 40, 24, A))
def overlay(inner):
    return box(6, 6, 36, 36, '#8A8A8A', 2) + inner
t('popupmenu', overlay(rect(12, 22, 24, 18, 'none', W) + line(16, 28, 32, 28, G2) + line(16, 34, 32, 34, G2)))
t('alertwindow', overlay(rect(12, 14, 24, 20, 'none', W, 2) + line(16, 20, 32, 20, G2) + line(26, 29, 32, 29, A)))
t('slidingdrawer', overlay(box(6, 6, 18, 36, W) + ''.join(line(10, y, 20, y, G2) for y in (13, 19, 25))))
t('popuppanel', rect(8, 10, 32, 28, A, W, 3, ' stroke-dasharray="4 3"') + line(14, 20, 34, 20, G2) + line(14, 27, 28, 27, G2))
t('imagecarousel', rect(6, 9, 36, 30, G1, W) + mountain(9, 12, 30, 20) + ''.join(dot(x, 35.5, 1.5, A if x == 24 else G3) for x in (19, 24, 29)))
t('contentpanel', rect(12, 6, 30, 24, G2, G4) + rect(6, 16, 30, 26, G1, W) + line(10, 23, 28, 23, G2))
t('scrollview', rect(6, 6, 36, 36, G1, W) + box(36, 10, 3, 14, G2, 1.5) + text_bars(11, 13, 20, 4, 6))
t('panel', rect(6, 6, 36, 36, G1, W) + rect(11, 11, 26, 12, G2, G4) + line(11, 30, 31, 30, G2))
t('timer', clock(24, 26, 15) + line(21, 7, 27, 7) + line(24, 7, 24, 11))

GENERIC = {
    'generic_mcbasic': rect(8, 8, 32, 32, G1, G4),
    'generic_mcinteractive': rect(8, 10, 32, 28, A, W, 3, ' stroke-dasharray="4 3"'),
    'generic_mcextention': rect(6, 14, 36, 20, G1, W, 3) + dot(36, 24, 2.5, A),
    'generic_mclayout': rect(6, 6, 36, 36, G1, W) + line(6, 16, 42, 16, G2) + line(18, 16, 18, 42, G2),
    'generic_mcmobile': device(13, 4, 22, 40, 4, (15.5, 9, 17, 28)),
    'generic_mcstatic': rect(6, 8, 36, 32, G1, G4) + mountain(9, 14, 30, 22),
    'generic_mcchart': columns(False, False),
    'generic_mccomment': path('M8 10 H40 V32 H20 L13 39 V32 H8 Z', G1, W),
    'generic_other': rect(8, 8, 32, 32, G2, G4, 3) + dot(24, 24, 3, A),
}

# ---- Kind and asset pictures, at the sizes their layouts need ----
C = {}
def c(name, w, h, body):
    C[name] = (w, h, body)

def phone_shell(w, h, screen, r, extra=''):
    l, t_, rr, b = screen
    return rect(0.75, 0.75, w - 1.5, h - 1.5, G1, W, r) + rect(l, t_, rr - l, b - t_, G2, G4) + extra
c('iphone', 400, 702, phone_shell(400, 702, (30, 87, 372, 609), 48, line(170, 45, 230, 45, G2, ' stroke-width="6"') + circle(200, 655, 22, G2)))
c('phone', 400, 702, phone_shell(400, 702, (30, 60, 372, 607), 28, ''.join(line(x - 14, 655, x + 14, 655, G2) for x in (100, 200, 300))))
c('ipad', 537, 702, phone_shell(537, 702, (34, 53, 506, 635), 36, circle(268, 27, 5, G2) + circle(268, 668, 18, G2)))
c('tabletpc', 537, 702, phone_shell(537, 702, (33, 35, 505, 637), 20, ''.join(line(x - 14, 670, x + 14, 670, G2) for x in (168, 268, 368))))
c('browserwindow', 445, 396, rect(0.75, 0.75, 443.5, 394.5, G1, W, 4) + box(1.5, 1.5, 442, 70, G4) + rect(148, 42, 260, 20, G2, W, 4)
  + ''.join(dot(x, 20, 6, G3) for x in (20, 40, 60)) + line(0.75, 72.5, 444.25, 72.5, G2) + rect(425, 73, 19, 302, G3, G4))
c('statusbar_ios_', 342, 20, box(0, 0, 342, 20, G1) + ''.join(dot(8 + i * 7, 10, 2.5, W) for i in range(5)) + line(150, 10, 192, 10, W) + rect(310, 5, 22, 10, W, 'none', 2))
c('statusbar_android_', 342, 20, box(0, 0, 342, 20, G1) + ''.join(dot(x, 10, 3, W) for x in (290, 304)) + rect(316, 5, 16, 10, W, 'none', 1))
c('hline_1', 80, 1, box(0, 0, 80, 1, G2))
c('vline_1', 1, 80, box(0, 0, 1, 80, G2))
c('alarmicon', 125, 125, path('M35 95 V55 A27.5 27.5 0 0 1 90 55 V95 L100 105 H25 Z', G1, W) + line(55, 115, 70, 115) + dot(98, 27, 18, A))
c('alarm', 24, 24, path('M7 17 V11 A5 5 0 0 1 17 11 V17 L19 19 H5 Z', G1) + line(10.5, 21.5, 13.5, 21.5))
c('email', 24, 24, rect(3, 6, 18, 12, G1, 'none', 1) + path('M3.5 6.5 L12 13 L20.5 6.5', G1))
c('ios_select_left', 117, 38, rect(0.75, 0.75, 150, 36.5, A, W, 6))
c('ios_select_center', 10, 38, line(0, 0.75, 10, 0.75, A) + line(0, 37.25, 10, 37.25, A))
c('ios_select_right', 10, 38, path('M0 0.75 H3 A6 6 0 0 1 9.25 7 V31 A6 6 0 0 1 3 37.25 H0', A, W))
c('ios_selected_thumb', 30, 30, box(0, 0, 30, 30, A, 6))
c('volumeslider', 68, 18, path('M1 6 H5 L10 1.5 V16.5 L5 12 H1 Z', G1, G4) + line(15, 9, 49, 9, A) + line(49, 9, 65, 9, G2) + dot(49, 9, 3.5, A))
c('videoplayer', 295, 195, rect(0.75, 0.75, 293.5, 193.5, G1, W) + box(2, 2, 291, 164, G4) + path('M135 64 L163 84 L135 104 Z', 'none', A)
  + line(12, 180, 283, 180, G2) + line(12, 180, 100, 180, A))
c('coverflow', 993, 382, rect(40, 80, 220, 230, G2, G4) + rect(733, 80, 220, 230, G2, G4) + rect(310, 45, 373, 292, G1, W) + mountain(340, 90, 313, 220))
c('calendar', 180, 150, rect(0.75, 0.75, 178.5, 148.5, G1, W) + box(1.5, 1.5, 177, 24, A)
  + ''.join(dot(18 + i * 24, 45 + j * 24, 3, G2) for i in range(7) for j in range(5)) + chevron_left(12, 13, 4, W) + chevron_right(168, 13, 4, W))
c('calendar_', 16, 16, rect(1.75, 2.75, 12.5, 11.5, G1, 'none', 1) + line(1.75, 6, 14.25, 6, G1) + line(5, 1, 5, 4) + line(11, 1, 11, 4))
c('topfield', 120, 48, box(0, 0, 120, 48, G4) + line(0, 47.25, 120, 47.25, G2) + line(40, 24, 80, 24, G1))
c('bottomfield', 120, 48, box(0, 0, 120, 48, G4) + line(0, 0.75, 120, 0.75, G2) + ''.join(dot(x, 24, 4, G2) for x in (20, 60, 100)))
# A head whose tip lies in the upper-left corner: the connectors turn it
# about its centre to point along the curve's end.
c('arrowpoint', 12, 12, path('M0 0 L11 4 L6.5 6.5 L4 11 Z', 'none', G1))
c('empty', 24, 24, '')
c('gt', 16, 16, chevron_right(8, 8, 5))
c('progressthumb', 12, 20, box(0, 0, 12, 20, A, 3))
c('search', 16, 16, circle(7, 7, 4.5) + line(10.5, 10.5, 14.5, 14.5))
c('window_min', 14, 14, line(3, 10, 11, 10))
c('window_max', 14, 14, rect(3, 3, 8, 8, G1))
c('window_close', 14, 14, line(3, 3, 11, 11) + line(11, 3, 3, 11))
c('window_drag', 14, 14, line(5, 13, 13, 5, G2) + line(9, 13, 13, 9, G2))
c('checkmark', 16, 16, check(2.5, 4, 11))
c('docempty', 24, 24, path('M6 3 H14 L19 8 V21 H6 Z', G1) + path('M14 3 V8 H19', G1))
c('folder', 24, 24, path('M3 6 H10 L12 8 H21 V19 H3 Z', G1))
c('pencil', 24, 24, path('M5 19 L6 15 L16 5 L19 8 L9 18 Z', G1) + line(14, 7, 17, 10))
c('plus', 24, 24, line(12, 5, 12, 19) + line(5, 12, 19, 12))
c('righttriangle', 24, 24, path('M9 6 L16 12 L9 18 Z', 'none', G1))
c('send', 24, 24, path('M3 11 L21 4 L15 20 L12 13 Z', G1) + line(12, 13, 21, 4))
c('back', 24, 24, chevron_left(12, 12, 7))
c('androidmenu', 24, 24, ''.join(dot(12, y, 1.8, G1) for y in (6, 12, 18)))
c('androidcut', 24, 24, circle(7, 17, 3) + circle(17, 17, 3) + line(9, 15, 17, 4) + line(15, 15, 7, 4))
c('androidpaste', 24, 24, rect(5, 5, 14, 16, G1, 'none', 1.5) + rect(9, 3, 6, 4, G1, W, 1))
c('androidselectedall', 24, 24, rect(4, 4, 16, 16, G1, 'none', 1, ' stroke-dasharray="2.5 2"') + rect(8, 8, 8, 8, A, A))
c('avatar_mobile_', 48, 48, circle(24, 24, 22.5, G1, G4) + person(24, 27, 24))
def keyboard(w, h, rows, cols, top):
    kw = (w - 8.0) / cols
    kh = (h - 8.0) / rows
    b = box(0, 0, w, h, G4)
    for j in range(rows):
        for i in range(cols):
            b += box(4 + i * kw + 2, 4 + j * kh + 2, kw - 4, kh - 4, G3 if (j == rows - 1 and i in (0, cols - 1)) else top, 4)
    return b
c('iphonekeyboard_portrait_letter', 342, 240, keyboard(342, 240, 4, 10, W))
c('iphonekeyboard_portrait_number', 342, 240, keyboard(342, 240, 4, 3, W))
c('iphonekeyboard_portrait_symbol', 342, 240, keyboard(342, 240, 4, 8, W))
c('iphonekeyboard_landscape_letter', 522, 178, keyboard(522, 178, 4, 10, W))
c('iphonekeyboard_landscape_number', 522, 178, keyboard(522, 178, 4, 3, W))
c('iphonekeyboard_landscape_symbol', 522, 178, keyboard(522, 178, 4, 8, W))
# Kind pictures ("bg")
c('navigationbar', 342, 46, box(0, 0, 342, 46, G4) + line(0, 45.25, 342, 45.25, G3) + chevron_left(16, 23, 7) + line(130, 23, 212, 23, G1, ' stroke-width="3"') + line(310, 23, 330, 23, A, ' stroke-width="3"'))
c('timepicker', 300, 283, rect(0.75, 0.75, 298.5, 281.5, G1, W) + box(1.5, 118, 297, 46, G4) + line(1.5, 118, 298.5, 118, A) + line(1.5, 164, 298.5, 164, A)
  + ''.join(line(60, y, 120, y, G2) + line(180, y, 240, y, G2) for y in (40, 80, 141, 202, 242)))
c('timepicker2', 300, 389, rect(0.75, 0.75, 298.5, 387.5, G1, W) + line(100, 50, 200, 50, G1, ' stroke-width="4"') + circle(150, 220, 120, G2, G4)
  + ''.join(dot(150 + 100 * math.sin(i * math.pi / 6), 220 - 100 * math.cos(i * math.pi / 6), 4, G2) for i in range(12)) + line(150, 220, 150, 130, A, ' stroke-width="3"') + line(150, 220, 210, 250, G1, ' stroke-width="3"'))
c('quickcontact', 300, 463, rect(0.75, 0.75, 298.5, 461.5, G1, W) + box(1.5, 1.5, 297, 90, G4) + line(90, 46, 210, 46, G1, ' stroke-width="4"')
  + ''.join(circle(75 + i * 75, 140 + j * 75, 28, G2, W) + dot(75 + i * 75, 140 + j * 75, 4, G1) for i in range(3) for j in range(4)) + dot(150, 430, 0.01, W))
c('redx', 120, 120, line(10, 10, 110, 110, A, ' stroke-width="4"') + line(110, 10, 10, 110, A, ' stroke-width="4"'))
c('scratchout', 265, 132, path(' '.join(('M' if i == 0 else 'L') + '%g %g' % (8 + i * 12.5, 120 if i % 2 == 0 else 12) for i in range(21)), G1, 'none', ' stroke-width="3"'))
c('qrcode', 120, 120, box(0, 0, 120, 120, W) + qr(10, 10, 100))
c('webcam', 200, 180, rect(0.75, 0.75, 198.5, 178.5, G1, G4) + person(100, 104, 110))
c('media_control', 108, 34, rect(0.75, 0.75, 106.5, 32.5, G1, W, 4) + path('M12 9 L26 17 L12 25 Z', 'none', A) + box(38, 9, 4, 16, G1) + box(46, 9, 4, 16, G1) + line(62, 17, 98, 17, G2))
c('linechart', 183, 164, line(20, 150, 175, 150) + line(20, 150, 20, 10) + path('M26 130 L60 80 L95 105 L130 40 L170 60', A, 'none', ' stroke-width="3"'))
c('piechart', 180, 180, circle(90, 90, 80, G1, G4) + path('M90 90 L90 10 A80 80 0 0 1 166 115 Z', G1, A) + path('M90 90 L166 115 A80 80 0 0 1 60 164 Z', G1, G3))
c('map', 200, 180, rect(0.75, 0.75, 198.5, 178.5, G1, G4) + path('M0 60 C60 40 120 110 200 80 M70 0 C80 60 50 120 90 180', G3, 'none', ' stroke-width="8"')
  + path('M120 100 C95 70 98 45 120 45 C142 45 145 70 120 100 Z', 'none', A) + dot(120, 62, 7, W))
c('edittoolbar', 146, 27, rect(0.75, 0.75, 144.5, 25.5, G1, W, 3) + ''.join(rect(6 + i * 26, 5, 17, 17, G2, 'none', 2) for i in range(5)))
c('formatting', 270, 27, rect(0.75, 0.75, 268.5, 25.5, G1, W, 3) + rect(6, 5, 90, 17, G2, 'none', 2) + chevron_down(88, 13.5, 3)
  + ''.join(rect(104 + i * 24, 5, 17, 17, G2, 'none', 2) for i in range(6)))
# Shared pictures of every kind
S = {
    'separator': (100, 2, box(0, 0.5, 100, 1, G3)),
    'checkmark': (12, 12, check(1.5, 2.5, 9)),
    'dot': (6, 6, dot(3, 3, 3, G1)),
    'hline_1': (80, 1, box(0, 0, 80, 1, G2)),
    'vline_1': (1, 80, box(0, 0, 1, 80, G2)),
}

def write(folder, name, w, h, body):
    os.makedirs(os.path.join(OUT, folder), exist_ok=True)
    with open(os.path.join(OUT, folder, name + '.svg'), 'w') as f:
        f.write(svg(w, h, body))

for name, body in list(T.items()) + list(GENERIC.items()):
    write('thumbs', name, 48, 48, body)
for name, (w, h, body) in C.items():
    write('components', name, w, h, body)
for name, (w, h, body) in S.items():
    write('commons', name, w, h, body)
print(len(T), len(GENERIC), len(C), len(S))
