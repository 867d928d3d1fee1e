pragma Singleton
import QtQuick

// Numbers and dates as Brazilians write them, whatever the language of the system.
QtObject {
    function number(value: int): string {
        return value.toLocaleString(Qt.locale("pt_BR"), "f", 0);
    }

    function counted(value: int, one: string, many: string): string {
        return `${number(value)} ${value === 1 ? one : many}`;
    }

    function moment(secondsSinceEpoch: real): string {
        return Qt.formatDateTime(new Date(secondsSinceEpoch * 1000), "dd/MM/yyyy 'às' HH:mm");
    }
}
