# Makes the DXF files of the import tests with ezdxf:
#   make_dxf.py KIND VERSION FILE
# KIND "every": each entity kind the import takes, on layers with colours,
# a block inserted turned and scaled, a polyface mesh, text and a hatch.
# KIND "plan" and "parts": lines and curves only (see below).
import sys
import ezdxf

kind, version, path = sys.argv[1:4]
doc = ezdxf.new(version)
msp = doc.modelspace()
if kind == 'text':
    # Texts of each placement, one colour each so that each is an object
    # of its own; their expected boxes are in the import test.
    from ezdxf.enums import TextEntityAlignment as A
    msp.add_text('Hello', dxfattribs={'height': 2, 'color': 1})
    msp.add_text('Turned', dxfattribs={'height': 2, 'rotation': 90, 'color': 2}).set_placement((10, 5))
    msp.add_text('Centre', dxfattribs={'height': 2, 'color': 3}).set_placement((20, 20), align=A.MIDDLE_CENTER)
    msp.add_text('Right', dxfattribs={'height': 1.5, 'color': 4}).set_placement((40, 30), align=A.TOP_RIGHT)
    msp.add_text('Wide', dxfattribs={'height': 1, 'color': 5}).set_placement((0, -10), (20, -10), align=A.FIT)
    msp.add_mtext('TWO\\PLINES', dxfattribs={'char_height': 1.5, 'insert': (20, 40), 'attachment_point': 7,
                                             'color': 6})
    m = msp.add_mtext('{\\fArial;Up}', dxfattribs={'char_height': 1, 'insert': (-5, 0), 'rotation': 90, 'color': 8})
    m.dxf.attachment_point = 1
    doc.saveas(path)
    sys.exit(0)
if kind == 'plan':
    # Only lines and curves, for comparing pictures with another renderer:
    # no text, fills or points. A room with a door swing, a table, round
    # and oval fittings, a curved rail and a turned, scaled block.
    room = [(0, 0, 0), (40, 0, 0), (40, 30, 0), (22, 30, -0.4), (12, 30, 0), (0, 30, 0)]
    if version == 'R12':
        msp.add_polyline2d(room, format='xyb', close=True)
    else:
        msp.add_lwpolyline(room, format='xyb', close=True)
        msp.add_ellipse((30, 8, 0), (5, 2, 0), 0.4)
        msp.add_spline([(3, 3, 0), (8, 12, 0), (14, 4, 0), (20, 14, 0)])
    msp.add_line((12, 30), (12, 20))
    msp.add_arc((12, 30), 10, 270, 360)
    msp.add_circle((8, 22), 3, dxfattribs={'color': 3})
    msp.add_arc((30, 20), 4, 30, 200, dxfattribs={'extrusion': (0, 0, -1)})
    chair = doc.blocks.new('CHAIR')
    chair.add_polyline2d([(0, 0), (2, 0), (2, 2), (0, 2)], close=True)
    chair.add_arc((1, 2), 1, 0, 180)
    msp.add_blockref('CHAIR', (26, 24), dxfattribs={'rotation': 30, 'xscale': 1.5, 'yscale': 1.5})
    doc.saveas(path)
    sys.exit(0)
if kind == 'parts':
    # Meshes, faces, a block array of nested blocks, a part ellipse and a
    # spline by control points, again without text, fills or points.
    msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 6, 2), (0, 6, 2)])
    mesh = msp.add_polyface()
    mesh.append_face([(14, 0, 0), (20, 0, 0), (20, 6, 0)])
    mesh.append_face([(14, 0, 0), (20, 6, 0), (14, 6, 1), (14, 0, 1)])
    bolt = doc.blocks.new('BOLT')
    bolt.add_circle((0, 0), 0.8)
    bolt.add_line((-1, 0), (1, 0))
    plate = doc.blocks.new('PLATE')
    plate.add_lwpolyline([(-2, -2), (2, -2), (2, 2), (-2, 2)], close=True)
    plate.add_blockref('BOLT', (1, 1))
    msp.add_blockref('PLATE', (2, 12), dxfattribs={'column_count': 3, 'row_count': 2,
                                                   'column_spacing': 6, 'row_spacing': 7, 'rotation': 10})
    msp.add_ellipse((-8, 4, 0), (0, 5, 0), 0.5, 0.5, 4.5)
    msp.add_open_spline([(-12, 14), (-8, 22), (-2, 12), (4, 26)])
    doc.saveas(path)
    sys.exit(0)
doc.layers.add('Walls', color=1)
doc.layers.add('A very long layer name', color=3)
doc.layers.add('A very long layer name 2', color=3)
doc.layers.add('Hidden', color=5).off()
msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={'layer': 'Walls'})
msp.add_circle((5, 5, 0), 3, dxfattribs={'color': 5})
msp.add_arc((0, 0, 0), 4, 0, 90, dxfattribs={'color': 3, 'layer': 'A very long layer name'})
msp.add_arc((0, 0, 0), 2, 0, 90, dxfattribs={'extrusion': (0, 0, -1), 'layer': 'A very long layer name 2'})
if version == 'R12':
    # R12 has no LWPOLYLINE, ELLIPSE or SPLINE.
    msp.add_polyline2d([(0, 0, 1), (5, 0, 0), (5, 5, 0)], format='xyb', close=True, dxfattribs={'color': 2})
else:
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (5, 0, 0, 0, 0), (5, 5, 0, 0, 0)], format='xyseb', close=True,
                       dxfattribs={'color': 2})
    msp.add_ellipse((-5, -5, 0), (3, 0, 0), 0.5)
    msp.add_spline([(0, 0, 0), (1, 3, 0), (4, 3, 0), (6, 0, 0)])
    msp.add_open_spline([(0, 0, 0), (1, 3, 0), (4, 3, 0), (6, 0, 0)])
msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)], dxfattribs={'layer': 'Hidden'})
msp.add_3dface([(0, 0, 0), (2, 0, 0), (2, 2, 1), (0, 2, 1)], dxfattribs={'color': 6})
msp.add_solid([(6, 0), (8, 0), (6, 2), (8, 2)], dxfattribs={'color': 4})
msp.add_point((1, 1, 1))
mesh = msp.add_polyface()
mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
mesh.append_face([(0, 0, 0), (1, 1, 0), (0, 1, 1), (0, 0, 1)])
square = doc.blocks.new('SQ')
square.add_polyline2d([(0, 0), (1, 0), (1, 1), (0, 1)], close=True, dxfattribs={'color': 0})
outer = doc.blocks.new('TWO')
outer.add_blockref('SQ', (0, 0), dxfattribs={'color': 0})
outer.add_blockref('SQ', (3, 0), dxfattribs={'color': 0})
msp.add_blockref('TWO', (10, 10), dxfattribs={'rotation': 90, 'xscale': 2, 'yscale': 2, 'color': 1})
msp.add_text('Hi', dxfattribs={'height': 1})
if version != 'R12':
    msp.add_hatch()
msp.add_line((0, 0), (1e39, 0))
if kind == 'paper':
    doc.layouts.get('Layout1').add_line((0, 0), (1, 1))
doc.saveas(path)
