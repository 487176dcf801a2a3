"""A stand-in notification area on the session bus: owns org.kde.StatusNotifierWatcher, says
a host is registered, and prints each item that registers as "item BUSNAME OBJECTPATH".
usage: /usr/bin/python3 sni_watcher.py (runs until terminated)"""
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
</interface></node>"""

items = []


def call(conn, sender, path, iface, method, params, invocation):
    if method == 'RegisterStatusNotifierItem':
        arg = params.unpack()[0]
        # Some items give their object path, others their bus name.
        bus, obj = (sender, arg) if arg.startswith('/') else (arg, '/StatusNotifierItem')
        items.append(f'{bus}{obj}')
        print(f'item {bus} {obj}', flush=True)
        conn.emit_signal(None, path, iface, 'StatusNotifierItemRegistered', GLib.Variant('(s)', (items[-1],)))
    invocation.return_value(None)


def prop(conn, sender, path, iface, name):
    return {'RegisteredStatusNotifierItems': GLib.Variant('as', items),
            'IsStatusNotifierHostRegistered': GLib.Variant('b', True),
            'ProtocolVersion': GLib.Variant('i', 0)}[name]


def acquired(conn, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    conn.register_object('/StatusNotifierWatcher', info, call, prop, None)


def owned(conn, name):
    print('watcher ready', flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, 'org.kde.StatusNotifierWatcher', Gio.BusNameOwnerFlags.NONE,
                 acquired, owned, lambda *a: sys.exit('cannot own org.kde.StatusNotifierWatcher'))
GLib.MainLoop().run()
